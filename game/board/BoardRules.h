#pragma once
// The one owner of the board's rules: which cells a board has, the lines it clears when they are
// full, whether a piece fits with its anchor on a cell, and which lines are full. The clear, the
// no-fit test, the bot and the play screens' templates all ask this class.
//
// A square board's lines are its columns and its rows. A hexagonal board's are its two slanted
// families (given as start, step and last cell, and walked from the start while neither the last
// row nor the last column is passed) and its rows. Positions that hold no cell are stepped over.
#include <cstddef>
#include <string>
#include <vector>

#include "game/board/BlockShapeDetails.h"
#include "game/board/RowColumnData.h"

namespace Zorvik::Plenthor {

class BoardRules {
public:
  struct Cell {
    int row = 0;
    int column = 0;
    bool operator==(const Cell&) const = default;
  };
  using Offsets = std::vector<BlockShapeDetails>;
  enum class LineKind { column, row, slanted };
  struct Line {
    LineKind kind = LineKind::row;
    std::vector<int> cells;  // indices into Cells(), in the order the clear visits them
  };

  // The layouts the play screens are built from: every position of a size × size grid, or the
  // positions (r, c) with |r − c| ≤ size / 2, which in the board's skewed drawing form a hexagon
  // of hexagons, with its two slanted families along (1, 0) and (1, 1).
  static BoardRules Square(int size);
  static BoardRules Hexagonal(int size);

  // A board as it stands: its cells in the board's order on a rows × columns grid (the first cell
  // at a position is the one found there), and for a hexagonal board its slanted families.
  BoardRules(int rows, int columns, bool hexagonal, std::vector<Cell> cells,
             std::vector<std::vector<RowColumnData>> slanted = {});

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  bool IsHexagonal() const { return hexagonal_; }
  const std::vector<Cell>& Cells() const { return cells_; }
  const std::vector<std::vector<RowColumnData>>& SlantedFamilies() const { return slanted_; }
  int CellCount() const { return static_cast<int>(cells_.size()); }

  bool InGrid(long long row, long long column) const;
  // The cell at (row, column), or -1. Positions come from data (a cell name plus a piece's
  // offset), so they are taken wide.
  // Inline: the fit tests call it for every offset of every piece on every cell.
  int IndexOf(long long row, long long column) const {
    if (row < minRow_ || row > maxRow_ || column < minColumn_ || column > maxColumn_) return -1;
    if (grid_.empty()) return IndexOfSorted(row, column);
    const long long width = static_cast<long long>(maxColumn_) - minColumn_ + 1;
    return grid_[static_cast<std::size_t>((row - minRow_) * width + (column - minColumn_))];
  }
  bool Has(long long row, long long column) const { return IndexOf(row, column) >= 0; }

  // The lines that hold at least one cell: columns (or the slanted families, in their order),
  // then rows.
  const std::vector<Line>& Lines() const { return lines_; }

  // `filled(i)` tells whether cell i is filled. A piece fits when its anchor and the cell under
  // every offset exist and are empty; the cells it would fill go to `out` when given.
  template <class FilledAt>
  bool Fits(const FilledAt& filled, int anchor, const Offsets& offsets, std::vector<int>* out = nullptr) const {
    if (anchor < 0 || anchor >= CellCount() || filled(static_cast<std::size_t>(anchor))) return false;
    if (out) out->clear();
    const Cell& a = cells_[static_cast<std::size_t>(anchor)];
    for (const BlockShapeDetails& o : offsets) {
      const int i = IndexOf(static_cast<long long>(a.row) + o.rowID, static_cast<long long>(a.column) + o.columnId);
      if (i < 0 || filled(static_cast<std::size_t>(i))) return false;
      if (out) out->push_back(i);
    }
    return true;
  }
  template <class FilledAt>
  bool FitsAnywhere(const FilledAt& filled, const Offsets& offsets) const {
    for (int i = 0; i < CellCount(); ++i)
      if (Fits(filled, i, offsets)) return true;
    return false;
  }
  // The lines whose cells are all filled, as indices into Lines(), in order.
  template <class FilledAt>
  void FullLines(const FilledAt& filled, std::vector<int>& out) const {
    out.clear();
    for (std::size_t l = 0; l < lines_.size(); ++l) {
      bool full = true;
      for (const int i : lines_[l].cells) full = full && filled(static_cast<std::size_t>(i));
      if (full) out.push_back(static_cast<int>(l));
    }
  }

  // --- checks of a template's lines ---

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
  void Index();
  void BuildLines();
  void AddSlantedLine(const RowColumnData& line);
  // IndexOf without a grid: a binary search of the cells sorted by position.
  int IndexOfSorted(long long row, long long column) const;

  int rows_;
  int columns_;
  bool hexagonal_;
  std::vector<Cell> cells_;
  std::vector<std::vector<RowColumnData>> slanted_;
  std::vector<Line> lines_;
  // Lookup: a dense table over the cells' bounding box, or (for a box too large for one) the
  // cells' indices sorted by position.
  int minRow_ = 0, minColumn_ = 0, maxRow_ = -1, maxColumn_ = -1;
  std::vector<int> grid_;
  std::vector<int> sorted_;
};

}  // namespace Zorvik::Plenthor
