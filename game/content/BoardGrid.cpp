/*
 * Answers which grid positions hold a cell by arithmetic on the size, with no stored list of
 * cells, and builds or checks slanted lines on top of that test. LinesAlong generates lines from
 * the shape itself, while SoundLines filters lines supplied by a caller through LineProblem and
 * logs the ones it drops.
 */
#include "game/content/BoardGrid.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace Zorvik::Plenthor::Content {

namespace {
std::string At(long long row, long long column) {
  return "(" + std::to_string(row) + ", " + std::to_string(column) + ")";
}
}  // namespace

// A negative size becomes 0, a grid without cells.
BoardGrid BoardGrid::Square(int size) { return BoardGrid(size > 0 ? size : 0, size > 0 ? size : 0, false); }

BoardGrid BoardGrid::Hexagonal(int size) { return BoardGrid(size > 0 ? size : 0, size > 0 ? size : 0, true); }

bool BoardGrid::InGrid(int row, int column) const {
  return row >= 0 && row < rows_ && column >= 0 && column < columns_;
}

bool BoardGrid::Has(int row, int column) const {
  if (!InGrid(row, column)) return false;
  // The halving rounds down: at size 5 the limit is 2, so (0, 2) holds a cell and (0, 3) does not,
  // which leaves 19 of the 25 positions.
  return !hexagonal_ || std::abs(row - column) <= rows_ / 2;
}

int BoardGrid::CellCount() const {
  int n = 0;
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < columns_; ++c) n += Has(r, c) ? 1 : 0;
  return n;
}

std::vector<RowColumnData> BoardGrid::LinesAlong(int rowStep, int columnStep) const {
  std::vector<RowColumnData> lines;
  // A step of (0, 0) would keep the run loop below on the same cell forever.
  if (rowStep < 0 || columnStep < 0 || (rowStep == 0 && columnStep == 0)) return lines;
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < columns_; ++c) {
      // A cell with another one step behind it belongs to a run already listed. On a hexagonal
      // board of size 5 with step (1, 1), (0, 2) starts a run that ends at (2, 4), and (1, 3) is
      // skipped.
      if (!Has(r, c) || Has(r - rowStep, c - columnStep)) continue;  // not the first cell of a run
      int lastRow = r, lastColumn = c;
      while (Has(lastRow + rowStep, lastColumn + columnStep)) {
        lastRow += rowStep;
        lastColumn += columnStep;
      }
      lines.push_back({r, rowStep, c, columnStep, lastRow, lastColumn});
    }
  return lines;
}

std::string BoardGrid::LineProblem(const RowColumnData& line) const {
  if (line.AddtoRow < 0 || line.AddtoColumn < 0) return "steps backwards";
  // The walk below relies on this to end, since at least one coordinate must grow.
  if (line.AddtoRow == 0 && line.AddtoColumn == 0) return "does not step";
  if (!InGrid(line.RowStartIndex, line.columnStartIndex))
    return "starts outside the grid at " + At(line.RowStartIndex, line.columnStartIndex);
  if (!Has(line.RowStartIndex, line.columnStartIndex))
    return "starts at " + At(line.RowStartIndex, line.columnStartIndex) + ", which holds no cell";
  // Walk it as the clear sequence does; wide integers, as a step may be as large as an int holds.
  long long row = line.RowStartIndex, column = line.columnStartIndex;
  long long endRow = -1, endColumn = -1;
  while (row <= line.rowLastElement && column <= line.columnLastElement) {
    if (row >= rows_ || column >= columns_) return "leaves the grid at " + At(row, column);
    endRow = row;
    endColumn = column;
    row += line.AddtoRow;
    column += line.AddtoColumn;
  }
  // The start is inside the grid, so endRow is still -1 only when the loop never ran.
  if (endRow < 0) return "ends before it starts";
  // Catches a step that jumps over the named end: from (0, 0) by (2, 2) towards (3, 3) the walk
  // stops at (2, 2).
  if (endRow != line.rowLastElement || endColumn != line.columnLastElement)
    return "names its last cell " + At(line.rowLastElement, line.columnLastElement) + " but its walk ends at " +
           At(endRow, endColumn);
  if (!Has(line.rowLastElement, line.columnLastElement))
    return "ends at " + At(line.rowLastElement, line.columnLastElement) + ", which holds no cell";
  return {};
}

std::vector<RowColumnData> BoardGrid::SoundLines(const std::vector<RowColumnData>& lines,
                                                 const std::string& source) const {
  std::vector<RowColumnData> sound;
  // The logged number is the place in the input list, counting refused lines too.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string problem = LineProblem(lines[i]);
    if (problem.empty()) {
      sound.push_back(lines[i]);
      continue;
    }
    Engine::Log::Error(source + ": line " + std::to_string(i) + " " + Describe(lines[i]) + " refused: it " + problem);
  }
  return sound;
}

std::string BoardGrid::Describe(const RowColumnData& line) {
  return "start " + At(line.RowStartIndex, line.columnStartIndex) + " step " + At(line.AddtoRow, line.AddtoColumn) +
         " last " + At(line.rowLastElement, line.columnLastElement);
}

}  // namespace Zorvik::Plenthor::Content
