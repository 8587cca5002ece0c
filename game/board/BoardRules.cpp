/*
 * Turns a list of board cells into a position lookup and the lines that the rules work with. The
 * constructor runs Index and then BuildLines, in that order, because slanted lines are built
 * through the lookup and the cells' bounding box. A square board gets columns and rows; a
 * hexagonal one gets its slanted families and rows. LinesAlong derives line descriptions from the
 * cells themselves, while LineProblem and SoundLines check descriptions supplied from elsewhere.
 */
#include "game/board/BoardRules.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include "engine/core/Log.h"

namespace Zorvik::Plenthor {

namespace {
constexpr long long kMaxDenseCells = 1 << 16;  // a bounding box larger than this is looked up by search

std::string At(long long row, long long column) {
  return "(" + std::to_string(row) + ", " + std::to_string(column) + ")";
}

// Lists cells row by row. The hexagonal form keeps a band around the main diagonal: size 5 allows
// a difference of 2, so row 0 has columns 0 to 2, row 2 has all five, and the rows hold 3, 4, 5, 4
// and 3 cells, 19 in all.
std::vector<BoardRules::Cell> GridCells(int size, bool hexagonal) {
  std::vector<BoardRules::Cell> cells;
  for (int r = 0; r < size; ++r)
    for (int c = 0; c < size; ++c)
      if (!hexagonal || std::abs(r - c) <= size / 2) cells.push_back({r, c});
  return cells;
}
}  // namespace

BoardRules BoardRules::Square(int size) {
  size = std::max(size, 0);
  return BoardRules(size, size, false, GridCells(size, false));
}

BoardRules BoardRules::Hexagonal(int size) {
  size = std::max(size, 0);
  // A first layout without slanted lines is needed so that LinesAlong can ask which cells exist.
  // Its steps (1, 0) and (1, 1) supply two directions; BuildLines adds the rows as the third.
  BoardRules layout(size, size, true, GridCells(size, true));
  return BoardRules(size, size, true, layout.cells_, {layout.LinesAlong(1, 0), layout.LinesAlong(1, 1)});
}

BoardRules::BoardRules(int rows, int columns, bool hexagonal, std::vector<Cell> cells,
                       std::vector<std::vector<RowColumnData>> slanted)
    : rows_(std::max(rows, 0)),
      columns_(std::max(columns, 0)),
      hexagonal_(hexagonal),
      cells_(std::move(cells)),
      slanted_(hexagonal ? std::move(slanted) : std::vector<std::vector<RowColumnData>>{}) {
  Index();
  BuildLines();
}

// Prepares one of two lookups: a table over the cells' bounding box, or a sorted index list when
// that box is too large. Cells at (0, 0) and (1000, 1000) alone would need 1001 * 1001 = 1002001
// entries, so they are sorted instead.
void BoardRules::Index() {
  if (cells_.empty()) return;
  minRow_ = minColumn_ = std::numeric_limits<int>::max();
  maxRow_ = maxColumn_ = std::numeric_limits<int>::min();
  for (const Cell& c : cells_) {
    minRow_ = std::min(minRow_, c.row);
    maxRow_ = std::max(maxRow_, c.row);
    minColumn_ = std::min(minColumn_, c.column);
    maxColumn_ = std::max(maxColumn_, c.column);
  }
  const long long height = static_cast<long long>(maxRow_) - minRow_ + 1;
  const long long width = static_cast<long long>(maxColumn_) - minColumn_ + 1;
  if (height * width <= kMaxDenseCells) {
    grid_.assign(static_cast<std::size_t>(height * width), -1);
    for (std::size_t i = 0; i < cells_.size(); ++i) {
      // The table starts at the box's corner, not at (0, 0). With rows from 2, columns from 1 and
      // width 5, cell (3, 4) lands in entry 1 * 5 + 3 = 8.
      int& slot = grid_[static_cast<std::size_t>((cells_[i].row - minRow_) * width + (cells_[i].column - minColumn_))];
      // The first cell at a position wins; later duplicates are not reachable through the table.
      if (slot < 0) slot = static_cast<int>(i);
    }
    return;
  }
  sorted_.resize(cells_.size());
  for (std::size_t i = 0; i < cells_.size(); ++i) sorted_[i] = static_cast<int>(i);
  std::stable_sort(sorted_.begin(), sorted_.end(), [&](int a, int b) {
    const Cell &x = cells_[static_cast<std::size_t>(a)], &y = cells_[static_cast<std::size_t>(b)];
    return x.row != y.row ? x.row < y.row : x.column < y.column;
  });
}

// Tests the declared rectangle only; a position inside it may still hold no cell.
bool BoardRules::InGrid(long long row, long long column) const {
  return row >= 0 && row < rows_ && column >= 0 && column < columns_;
}

int BoardRules::IndexOfSorted(long long row, long long column) const {
  // Stable order keeps the first cell of a position in front of later ones.
  const auto it = std::lower_bound(sorted_.begin(), sorted_.end(), std::make_pair(row, column), [&](int i, const auto& key) {
    const Cell& c = cells_[static_cast<std::size_t>(i)];
    return c.row != key.first ? c.row < key.first : c.column < key.second;
  });
  if (it == sorted_.end()) return -1;
  const Cell& c = cells_[static_cast<std::size_t>(*it)];
  // lower_bound gives the first cell not before the position, which may be a different one, so
  // equality is checked. The result is an index into cells_, not a place in the sorted list.
  return c.row == row && c.column == column ? *it : -1;
}

void BoardRules::AddSlantedLine(const RowColumnData& d) {
  // Refused at the template, but a line that does not step forwards would never end.
  if (d.AddtoRow < 0 || d.AddtoColumn < 0 || (d.AddtoRow == 0 && d.AddtoColumn == 0)) return;
  if (cells_.empty()) return;
  long long r = d.RowStartIndex, c = d.columnStartIndex;
  // Skip straight to the cells' box: before it the walk finds nothing, and after it neither.
  long long skip = 0;
  if (r < minRow_) {
    if (d.AddtoRow == 0) return;
    // Rounds up to the first step that reaches the box: from row -5 with step 2 and minRow_ 0, (5
    // + 1) / 2 = 3 steps lead to row 1. The larger skip of the two directions is applied to both,
    // which keeps the walk on its line.
    skip = std::max(skip, (minRow_ - r + d.AddtoRow - 1) / d.AddtoRow);
  }
  if (c < minColumn_) {
    if (d.AddtoColumn == 0) return;
    skip = std::max(skip, (minColumn_ - c + d.AddtoColumn - 1) / d.AddtoColumn);
  }
  r += skip * d.AddtoRow;
  c += skip * d.AddtoColumn;
  const long long lastRow = std::min<long long>(d.rowLastElement, maxRow_);
  const long long lastColumn = std::min<long long>(d.columnLastElement, maxColumn_);
  Line line{LineKind::slanted, {}};
  // A position without a cell is passed over, so a hole does not end the line.
  for (; r <= lastRow && c <= lastColumn; r += d.AddtoRow, c += d.AddtoColumn)
    if (const int i = IndexOf(r, c); i >= 0) line.cells.push_back(i);
  if (!line.cells.empty()) lines_.push_back(std::move(line));
}

// Column or slanted lines come first in lines_, then rows. Straight lines gather cells by scanning
// the records, so duplicates at one position all join, and cells numbered outside the declared
// size are in no straight line. Lines without cells are dropped.
void BoardRules::BuildLines() {
  lines_.clear();
  const auto addAlong = [&](LineKind kind, int count) {
    for (int index = 0; index < count; ++index) {
      Line line{kind, {}};
      for (std::size_t i = 0; i < cells_.size(); ++i)
        if ((kind == LineKind::column ? cells_[i].column : cells_[i].row) == index) line.cells.push_back(static_cast<int>(i));
      if (!line.cells.empty()) lines_.push_back(std::move(line));
    }
  };
  if (hexagonal_) {
    for (const auto& family : slanted_)
      for (const RowColumnData& d : family) AddSlantedLine(d);
  } else {
    addAlong(LineKind::column, columns_);
  }
  addAlong(LineKind::row, rows_);
}

// Finds each unbroken run of cells in the given direction; unlike AddSlantedLine, a hole splits it
// in two. On the size 5 hexagon with step (1, 0), column 3 has no cell at row 0, so its run starts
// at (1, 3) and ends at (4, 3). A zero step is turned away because the walk would never advance.
std::vector<RowColumnData> BoardRules::LinesAlong(int rowStep, int columnStep) const {
  std::vector<RowColumnData> lines;
  if (rowStep < 0 || columnStep < 0 || (rowStep == 0 && columnStep == 0)) return lines;
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < columns_; ++c) {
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

// Returns the first problem as a phrase that SoundLines puts after "it", or an empty string for a
// usable line. Holes between the two ends are accepted.
std::string BoardRules::LineProblem(const RowColumnData& line) const {
  if (line.AddtoRow < 0 || line.AddtoColumn < 0) return "steps backwards";
  if (line.AddtoRow == 0 && line.AddtoColumn == 0) return "does not step";
  if (!InGrid(line.RowStartIndex, line.columnStartIndex))
    return "starts outside the grid at " + At(line.RowStartIndex, line.columnStartIndex);
  if (!Has(line.RowStartIndex, line.columnStartIndex))
    return "starts at " + At(line.RowStartIndex, line.columnStartIndex) + ", which holds no cell";
  // Walked as the clear walks it; wide integers, as a step may be as large as an int holds.
  long long row = line.RowStartIndex, column = line.columnStartIndex;
  long long endRow = -1, endColumn = -1;
  while (row <= line.rowLastElement && column <= line.columnLastElement) {
    // Upper bounds are enough: the start lies in the grid and no step is negative.
    if (row >= rows_ || column >= columns_) return "leaves the grid at " + At(row, column);
    endRow = row;
    endColumn = column;
    row += line.AddtoRow;
    column += line.AddtoColumn;
  }
  // The start row is at least 0 here, so -1 means that the walk took no step at all.
  if (endRow < 0) return "ends before it starts";
  // The named end must be hit exactly. Start (0, 0), step (2, 2) and last (3, 3) stops at (2, 2),
  // so that line is refused.
  if (endRow != line.rowLastElement || endColumn != line.columnLastElement)
    return "names its last cell " + At(line.rowLastElement, line.columnLastElement) + " but its walk ends at " +
           At(endRow, endColumn);
  if (!Has(line.rowLastElement, line.columnLastElement))
    return "ends at " + At(line.rowLastElement, line.columnLastElement) + ", which holds no cell";
  return {};
}

// Keeps the usable lines in their given order. The number in the error line is the position in the
// incoming list, not in the result.
std::vector<RowColumnData> BoardRules::SoundLines(const std::vector<RowColumnData>& lines, const std::string& source) const {
  std::vector<RowColumnData> sound;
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

std::string BoardRules::Describe(const RowColumnData& line) {
  return "start " + At(line.RowStartIndex, line.columnStartIndex) + " step " + At(line.AddtoRow, line.AddtoColumn) +
         " last " + At(line.rowLastElement, line.columnLastElement);
}

}  // namespace Zorvik::Plenthor
