#pragma once
// Piece shapes as designers tune them: one line per template in a tab-separated asset
// (assets/pieces_square.tsv, assets/pieces_hex.tsv): name, weight, and the occupied cells as
// row,column offsets from the anchor cell.
#include <string>
#include <vector>

#include "game/board/BlockShapeDetails.h"

namespace Zorvik::Plenthor::Content {

struct PieceDef {
  std::string name;
  int weight = 1;
  std::vector<BlockShapeDetails> cells;
  int rows = 0, columns = 0;  // the span of the cells
};

// Reads a piece set. Malformed lines are skipped with an error line naming file and line;
// a duplicate name is refused the same way. Returns what could be read.
std::vector<PieceDef> LoadPieceSet(const std::string& path);
std::vector<PieceDef> ParsePieceSet(const std::string& text, const std::string& sourceName);

}  // namespace Zorvik::Plenthor::Content
