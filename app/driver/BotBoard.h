#pragma once
// The bot's picture of the open play screen's board: the board's own rules (its cells, its lines,
// the fit test), which cells are filled, and each cell's neighbours. On it the bot tries a piece on
// a cell, plays the placement and its clear through, and rates what is left.
#include <cstddef>
#include <optional>
#include <vector>

#include "game/board/BoardRules.h"

namespace Tessera {

class BotBoard {
public:
  using Offsets = std::vector<Zorvik::Plenthor::BlockShapeDetails>;
  using Cells = std::vector<char>;  // one filled flag per cell, in the board's order

  // Takes the layout and the filled cells from the open play screen; false without one.
  bool Read();
  // Takes the filled cells again; false when the layout changed under it (read it again then).
  bool Sync();

  std::size_t Size() const { return rules_ ? rules_->Cells().size() : 0; }
  int Row(std::size_t i) const { return rules_->Cells()[i].row; }
  int Column(std::size_t i) const { return rules_->Cells()[i].column; }
  const Cells& Filled() const { return filled_; }
  // The cell at (row, column), or -1.
  int IndexOf(int row, int column) const { return rules_ ? rules_->IndexOf(row, column) : -1; }

  // Whether the piece fits with its anchor on cell `anchor` under the board's rules; the cells it
  // would fill go to `out` when given.
  bool Fits(const Cells& filled, std::size_t anchor, const Offsets& offsets, std::vector<int>* out) const;
  bool FitsAnywhere(const Cells& filled, const Offsets& offsets) const;
  // Fills `placed`, then empties every line that is full, as the game's clear does; returns the
  // number of full lines (a cell on two of them counts for both).
  int Place(Cells& filled, const std::vector<int>& placed) const;

  // How good a board is to go on from, higher is better: cleared lines first, then an open board
  // (no isolated holes, little border between empty and filled cells) that still takes the
  // largest pieces in play.
  double Rate(const Cells& filled, int lines, const std::vector<Offsets>& largest) const;

  // A live bomb: its cell and its moves left.
  struct Bomb {
    std::size_t cell = 0;
    int counter = 0;
  };
  // What the board after a placement is worth for its bombs, before they count down: a bomb
  // whose cell was cleared is defused (the one at one move left is the game itself); every other
  // costs the empty cells still between it and a cleared line, the more the fewer moves it has.
  double RateBombs(const Cells& filled, const std::vector<Bomb>& bombs) const;
  // The fewest empty cells on a line through cell `i`.
  int EmptyToClear(const Cells& filled, std::size_t i) const;

private:
  static auto FilledIn(const Cells& filled) {
    return [&filled](std::size_t i) { return filled[i] != 0; };
  }
  void FindNeighbours();

  std::optional<Zorvik::Plenthor::BoardRules> rules_;
  Cells filled_;
  std::vector<std::vector<int>> neighbours_;
  std::vector<int> neighbourStart_, neighbourList_;  // neighbours_ flattened: cell i's are [start[i], start[i + 1])
  std::vector<std::vector<int>> linesOf_;  // per cell, the lines through it
  mutable std::vector<int> fullLines_;
  int maxNeighbours_ = 4;  // two per line family: what a cell in the open has
};

}  // namespace Tessera
