// A piece table as the game reads it (assets/pieces_square.tsv, assets/pieces_hex.tsv): the input
// is the whole TSV text.
//
// Promises: nothing crashes; every piece read has a name of its own, a weight that is not
// negative and at least one cell, and its span covers its cells.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "game/content/PieceSet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Tessera::Fuzz::Quiet();
  const auto pieces = Zorvik::Plenthor::Content::ParsePieceSet(Tessera::Fuzz::Text(data, size), "fuzz.tsv");
  std::set<std::string> names;
  for (const auto& p : pieces) {
    Tessera::Fuzz::Check(!p.name.empty() && names.insert(p.name).second, "piece names are given and unique");
    Tessera::Fuzz::Check(p.weight >= 0, "weights are not negative");
    Tessera::Fuzz::Check(!p.cells.empty(), "a piece has a cell");
    long long minRow = p.cells[0].rowID, minColumn = p.cells[0].columnId;
    for (const auto& c : p.cells) minRow = std::min<long long>(minRow, c.rowID), minColumn = std::min<long long>(minColumn, c.columnId);
    for (const auto& c : p.cells)
      Tessera::Fuzz::Check(c.rowID - minRow < p.rows && c.columnId - minColumn < p.columns, "the span covers every cell of " + p.name);
  }
  Engine::Log::Clear();
  return 0;
}
