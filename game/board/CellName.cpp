/*
 * Builds board cell names and reads them back by splitting at underscores, so CellName(3, 4) gives
 * "Block_3_4" and ParseCellName gets 3 and 4 from it.
 */
#include "game/board/CellName.h"

#include "engine/data/NumberText.h"

namespace Zorvik::Plenthor {

namespace {
constexpr const char* kPrefix = "Block_";
}  // namespace

std::string CellName(int row, int column) { return kPrefix + std::to_string(row) + "_" + std::to_string(column); }

bool IsCellName(const std::string& name) { return name.find(kPrefix) != std::string::npos; }

bool ParseCellName(const std::string& name, int& row, int& column) {
  const std::size_t first = name.find('_');
  if (first == std::string::npos) return false;
  const std::size_t second = name.find('_', first + 1);
  if (second == std::string::npos) return false;
  // A third underscore ends the column text, so "Block_3_4_x" still reads as 3 and 4.
  const std::size_t third = name.find('_', second + 1);
  const std::string rowText = name.substr(first + 1, second - first - 1);
  const std::string columnText = name.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
  // Parsed into locals first, so a failure leaves the caller's row and column unchanged.
  int r = 0, c = 0;
  if (!Engine::NumberText::ParseInt(rowText, r) || !Engine::NumberText::ParseInt(columnText, c)) return false;
  row = r;
  column = c;
  return true;
}

}  // namespace Zorvik::Plenthor
