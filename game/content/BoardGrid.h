#pragma once
// Which positions of a play board's grid hold a cell, and the slanted lines over them. The square
// board has every position of its grid; the hexagonal board keeps the positions (r, c) with
// |r − c| ≤ size / 2, which in the board's skewed drawing form a hexagon of hexagons.
#include <string>
#include <vector>

#include "game/board/RowColumnData.h"

namespace Zorvik::Plenthor::Content {

class BoardGrid {
public:
  static BoardGrid Square(int size);
  static BoardGrid Hexagonal(int size);

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  bool IsHexagonal() const { return hexagonal_; }

  bool InGrid(int row, int column) const;
  // True when the position holds a cell.
  bool Has(int row, int column) const;
  int CellCount() const;

  // Every maximal run of cells along (rowStep, columnStep), each as a line that starts at its first
  // cell and ends at its last; runs are listed in the row-major order of their first cells.
  std::vector<RowColumnData> LinesAlong(int rowStep, int columnStep) const;

  // Why the line cannot be walked on this board, or empty when it is sound: it must step forwards
  // (both steps 0 or more, one of them more), stay inside the grid on its way, start on a cell and
  // end exactly on the cell its last row and column name.
  std::string LineProblem(const RowColumnData& line) const;
  // The sound lines of `lines`, in order; each refused one is logged as an error naming `source`,
  // the line's place in the list and what is wrong with it.
  std::vector<RowColumnData> SoundLines(const std::vector<RowColumnData>& lines, const std::string& source) const;

  static std::string Describe(const RowColumnData& line);

private:
  BoardGrid(int rows, int columns, bool hexagonal) : rows_(rows), columns_(columns), hexagonal_(hexagonal) {}

  int rows_;
  int columns_;
  bool hexagonal_;
};

}  // namespace Zorvik::Plenthor::Content
