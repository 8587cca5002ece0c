#pragma once
// The bot's picture of the open play screen's board: the cells that exist, which are filled, the
// lines the game clears when full (found the way the game finds them) and each cell's neighbours.
// On it the bot tries a piece on a cell, plays the placement and its clear through, and rates what
// is left.
#include <cstddef>
#include <vector>

#include "game/board/BlockShapeDetails.h"

namespace Tessera {

class BotBoard {
public:
  using Offsets = std::vector<Zorvik::Plenthor::BlockShapeDetails>;
  using Cells = std::vector<char>;  // one filled flag per cell, in the board's order

  // Takes the layout and the filled cells from the open play screen; false without one.
  bool Read();
  // Takes the filled cells again; false when the layout changed under it (read it again then).
  bool Sync();

  std::size_t Size() const { return cells_.size(); }
  int Row(std::size_t i) const { return cells_[i].row; }
  int Column(std::size_t i) const { return cells_[i].column; }
  const Cells& Filled() const { return filled_; }
  // The cell at (row, column), or -1. Positions come from data and are summed wide.
  int IndexOf(long long row, long long column) const;

  // Whether the piece fits with its anchor on cell `anchor` under the game's rule (the anchor and
  // every offset an existing, empty cell); the cells it would fill go to `out` when given.
  bool Fits(const Cells& filled, std::size_t anchor, const Offsets& offsets, std::vector<int>* out) const;
  bool FitsAnywhere(const Cells& filled, const Offsets& offsets) const;
  // Fills `placed`, then empties every line that is full, as the game's clear does; returns the
  // number of full lines (a cell on two of them counts for both).
  int Place(Cells& filled, const std::vector<int>& placed) const;

  // How good a board is to go on from, higher is better: cleared lines first, then an open board
  // (no isolated holes, little border between empty and filled cells) that still takes the
  // largest pieces in play.
  double Rate(const Cells& filled, int lines, const std::vector<Offsets>& largest) const;

private:
  struct Cell {
    int row = 0;
    int column = 0;
  };
  void BuildLines();
  void AddLine(const std::vector<int>& line);

  std::vector<Cell> cells_;
  Cells filled_;
  std::size_t listSize_ = 0;  // the board's record count when read
  int minRow_ = 0, minColumn_ = 0, rows_ = 0, columns_ = 0;
  std::vector<int> grid_;  // rows_ x columns_ -> cell index or -1
  std::vector<std::vector<int>> lines_;
  std::vector<std::vector<int>> neighbours_;
  int maxNeighbours_ = 4;  // two per line family: what a cell in the open has
};

}  // namespace Tessera
