#pragma once
// Small helpers shared by the content tests.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/board/BlockShapeDetails.h"

namespace Zorvik::Plenthor::Content::Testing {

inline std::vector<std::string> TakeErrors() {
  std::vector<std::string> errors;
  for (const auto& line : Engine::Log::Take())
    if (line.level == Engine::LogLevel::Error) errors.push_back(line.text);
  return errors;
}

inline std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  return all;
}

// A shape as (row, column) pairs moved so that its smallest row and column are 0, sorted: equal
// shapes compare equal, wherever their anchor is.
using ShapeKey = std::vector<std::pair<int, int>>;
inline ShapeKey Normalized(const std::vector<BlockShapeDetails>& cells) {
  ShapeKey key;
  if (cells.empty()) return key;
  int minR = cells[0].rowID, minC = cells[0].columnId;
  for (const auto& c : cells) minR = std::min(minR, c.rowID), minC = std::min(minC, c.columnId);
  for (const auto& c : cells) key.emplace_back(c.rowID - minR, c.columnId - minC);
  std::sort(key.begin(), key.end());
  return key;
}

}  // namespace Zorvik::Plenthor::Content::Testing
