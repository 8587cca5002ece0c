/*
 * Reads piece templates from tab-separated text, one per line. ParsePieceSet checks the field
 * count, name, weight and cells in that order, and logs and skips a line at its first fault; a
 * good line also gets its row and column span and joins the result in file order. LoadPieceSet
 * feeds it from a file and has no built-in set to fall back on, so its callers can receive an
 * empty list.
 */
#include "game/content/PieceSet.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/content/AssetPath.h"
#include "engine/data/TsvText.h"

namespace Zorvik::Plenthor::Content {

using Engine::ParseBoundedInt;
using Engine::ReadTsvLines;
using Engine::SplitAt;
using Engine::TrimSpaces;
using Engine::TsvLine;
namespace {
// Weights enter the draw pool that many times, so an absurd one would eat memory.
constexpr int kMaxWeight = 1000;
// No board is wider than 10 cells; a piece reaching further could never be placed.
constexpr int kMaxOffset = 9;

bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Piece names become object names and are written into saved games: no path separators, no
// brackets that "(Clone)" stripping could trip on, no spaces.
bool IsValidName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), IsNameChar);
}

// Reads cells such as "0,0;0,1;1,0". On failure `cells` may already hold the earlier ones, so the
// caller must drop the whole piece, as ParsePieceSet does.
bool ParseCells(const std::string& text, std::vector<BlockShapeDetails>& cells, std::string& why) {
  if (text.empty()) {
    why = "no cells";
    return false;
  }
  for (const std::string& rawPart : SplitAt(text, ';')) {
    const std::string part = TrimSpaces(rawPart);
    const std::vector<std::string> rc = SplitAt(part, ',');
    int r = 0, c = 0;
    if (rc.size() != 2 || !ParseBoundedInt(TrimSpaces(rc[0]), -kMaxOffset, kMaxOffset, r) ||
        !ParseBoundedInt(TrimSpaces(rc[1]), -kMaxOffset, kMaxOffset, c)) {
      why = "cell \"" + part + "\" is not row,column with offsets from -" + std::to_string(kMaxOffset) + " to " +
            std::to_string(kMaxOffset);
      return false;
    }
    const BlockShapeDetails cell{r, c};
    // Compares parsed numbers, not text, so "0,1" and " 0 , 1" count as the same cell.
    if (std::find(cells.begin(), cells.end(), cell) != cells.end()) {
      why = "cell " + part + " is listed twice";
      return false;
    }
    cells.push_back(cell);
  }
  return true;
}

// Needs at least one cell, which ParseCells guarantees by refusing empty text. Offsets may be
// negative, so the span is counted from the smallest: columns -1 to 1 give 1 - (-1) + 1 = 3.
void Span(PieceDef& def) {
  int minR = def.cells[0].rowID, maxR = minR, minC = def.cells[0].columnId, maxC = minC;
  for (const auto& cell : def.cells) {
    minR = std::min(minR, cell.rowID), maxR = std::max(maxR, cell.rowID);
    minC = std::min(minC, cell.columnId), maxC = std::max(maxC, cell.columnId);
  }
  def.rows = maxR - minR + 1;
  def.columns = maxC - minC + 1;
}

bool IsHeader(const TsvLine& line) { return !line.fields.empty() && line.fields[0] == "name"; }
}  // namespace

std::vector<PieceDef> ParsePieceSet(const std::string& text, const std::string& sourceName) {
  std::vector<PieceDef> out;
  const std::vector<TsvLine> lines = ReadTsvLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const TsvLine& line = lines[i];
    const std::string where = sourceName + ":" + std::to_string(line.number) + ": ";
    if (i == 0 && IsHeader(line)) continue;
    // The line is not dropped: it goes through the same checks as the others, so a file without a
    // header keeps its first piece.
    if (i == 0) Engine::Log::Error(where + "no header line (name, weight, cells); reading it as a piece");
    const std::string name = line.fields.empty() ? std::string() : line.fields[0];
    const std::string piece = "piece \"" + name + "\": ";
    auto refuse = [&](const std::string& why) { Engine::Log::Error(where + piece + why + "; line skipped"); };

    if (line.fields.size() != 3) {
      refuse("expected 3 tab-separated fields (name, weight, cells), found " + std::to_string(line.fields.size()));
      continue;
    }
    if (!IsValidName(name)) {
      refuse(name.empty() ? "no name" : "a name is letters, digits, '_' and '-' only");
      continue;
    }
    // `out` holds accepted pieces only, so the first good line wins and a name on a refused line
    // stays free.
    if (std::any_of(out.begin(), out.end(), [&](const PieceDef& d) { return d.name == name; })) {
      refuse("the name is already taken by an earlier piece");
      continue;
    }
    PieceDef def;
    def.name = name;
    // Zero is accepted: the piece stays in the set, but by its weight has no entry in the draw
    // pool.
    if (!ParseBoundedInt(line.fields[1], 0, kMaxWeight, def.weight)) {
      refuse("weight \"" + line.fields[1] + "\" is not a whole number from 0 to " + std::to_string(kMaxWeight));
      continue;
    }
    std::string why;
    if (!ParseCells(line.fields[2], def.cells, why)) {
      refuse(why);
      continue;
    }
    Span(def);
    out.push_back(std::move(def));
  }
  return out;
}

std::vector<PieceDef> LoadPieceSet(const std::string& path) {
  std::string text;
  if (!ReadTextFile(path, text)) {
    Engine::Log::Error("cannot read the piece set " + path);
    return {};
  }
  std::vector<PieceDef> pieces = ParsePieceSet(text, path);
  // Covers an empty file as well as one whose lines were all refused; the empty list is still
  // returned.
  if (pieces.empty()) Engine::Log::Error("the piece set " + path + " holds no usable piece");
  return pieces;
}

}  // namespace Zorvik::Plenthor::Content
