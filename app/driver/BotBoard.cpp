#include "app/driver/BotBoard.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Object.h"
#include "game/board/BlockManager.h"

using namespace Zorvik::Plenthor;

namespace Tessera {

namespace {
constexpr double kLineValue = 1000;       // a cleared line outweighs any shape of the board
constexpr double kBlockedSideCost = 3;    // per side of an empty cell against a filled cell or the edge
constexpr double kIsolatedHoleCost = 50;  // an empty cell with no empty neighbour takes a single only
constexpr double kLargePieceValue = 40;   // per largest piece that still fits somewhere
constexpr double kMustDefuse = 1e6;       // a bomb at one move left goes off after this placement
constexpr double kDefuseValue = 3000;     // divided by the moves a defused bomb had left
constexpr double kBombLineCost = 1000;   // per empty cell to its nearest clear, divided by its moves left
}  // namespace

bool BotBoard::Read() {
  rules_.reset();
  filled_.clear();
  neighbours_.clear();
  BlockManager* board = BlockManager::instance.Get();
  if (!board || board->BlockList.empty()) return false;
  rules_ = board->Rules();
  for (const BlockData& d : board->BlockList) filled_.push_back(d.isFilled ? 1 : 0);
  FindNeighbours();
  return true;
}

bool BotBoard::Sync() {
  BlockManager* board = BlockManager::instance.Get();
  if (!board || !rules_ || board->BlockList.empty() || board->BlockList.size() != rules_->Cells().size()) return false;
  for (std::size_t i = 0; i < board->BlockList.size(); ++i) {
    const BlockData& d = board->BlockList[i];
    // A record where none was: the board was laid out again.
    if (!(rules_->Cells()[i] == BoardRules::Cell{d.rowId, d.columnId})) return false;
    filled_[i] = d.isFilled ? 1 : 0;
  }
  return true;
}

void BotBoard::FindNeighbours() {
  const auto& cells = rules_->Cells();
  neighbours_.assign(cells.size(), {});
  for (const BoardRules::Line& l : rules_->Lines()) {
    const std::vector<int>& line = l.cells;
    for (std::size_t k = 1; k < line.size(); ++k) {
      const auto a = static_cast<std::size_t>(line[k - 1]), b = static_cast<std::size_t>(line[k]);
      // Next to each other along the line, not across a gap of missing cells.
      if (std::abs(cells[a].row - cells[b].row) > 1 || std::abs(cells[a].column - cells[b].column) > 1) continue;
      if (std::find(neighbours_[a].begin(), neighbours_[a].end(), line[k]) != neighbours_[a].end()) continue;
      neighbours_[a].push_back(line[k]);
      neighbours_[b].push_back(line[k - 1]);
    }
  }
  // Laid out in one array for the rating, which reads every empty cell's neighbours per fit.
  neighbourStart_.assign(1, 0);
  neighbourList_.clear();
  for (const std::vector<int>& n : neighbours_) {
    neighbourList_.insert(neighbourList_.end(), n.begin(), n.end());
    neighbourStart_.push_back(static_cast<int>(neighbourList_.size()));
  }
  linesOf_.assign(cells.size(), {});
  for (std::size_t l = 0; l < rules_->Lines().size(); ++l)
    for (const int i : rules_->Lines()[l].cells) linesOf_[static_cast<std::size_t>(i)].push_back(static_cast<int>(l));
  // Two per line family: what a cell in the open has.
  maxNeighbours_ = 2 * (rules_->IsHexagonal() ? 3 : 2);
}

bool BotBoard::Fits(const Cells& filled, std::size_t anchor, const Offsets& offsets, std::vector<int>* out) const {
  return rules_ && rules_->Fits(FilledIn(filled), static_cast<int>(anchor), offsets, out);
}

bool BotBoard::FitsAnywhere(const Cells& filled, const Offsets& offsets) const {
  return rules_ && rules_->FitsAnywhere(FilledIn(filled), offsets);
}

int BotBoard::Place(Cells& filled, const std::vector<int>& placed) const {
  for (const int i : placed) filled[static_cast<std::size_t>(i)] = 1;
  if (!rules_) return 0;
  rules_->FullLines(FilledIn(filled), fullLines_);
  for (const int l : fullLines_)
    for (const int i : rules_->Lines()[static_cast<std::size_t>(l)].cells) filled[static_cast<std::size_t>(i)] = 0;
  return static_cast<int>(fullLines_.size());
}

double BotBoard::Rate(const Cells& filled, int lines, const std::vector<Offsets>& largest) const {
  double value = kLineValue * lines;
  for (std::size_t i = 0; i < filled.size(); ++i) {
    if (filled[i]) continue;
    int open = 0;
    for (int k = neighbourStart_[i]; k < neighbourStart_[i + 1]; ++k)
      open += filled[static_cast<std::size_t>(neighbourList_[static_cast<std::size_t>(k)])] ? 0 : 1;
    value -= kBlockedSideCost * (maxNeighbours_ - open);
    if (open == 0) value -= kIsolatedHoleCost;
  }
  for (const Offsets& shape : largest)
    if (FitsAnywhere(filled, shape)) value += kLargePieceValue;
  return value;
}

int BotBoard::EmptyToClear(const Cells& filled, std::size_t i) const {
  int fewest = -1;
  for (const int l : linesOf_[i]) {
    int empty = 0;
    for (const int c : rules_->Lines()[static_cast<std::size_t>(l)].cells) empty += filled[static_cast<std::size_t>(c)] ? 0 : 1;
    if (fewest < 0 || empty < fewest) fewest = empty;
  }
  return std::max(fewest, 0);
}

double BotBoard::RateBombs(const Cells& filled, const std::vector<Bomb>& bombs) const {
  double value = 0;
  for (const Bomb& b : bombs) {
    if (b.cell >= filled.size()) continue;
    const double moves = std::max(1, b.counter);
    // A bomb stands on a filled cell, so one that is empty now was on a cleared line.
    if (!filled[b.cell])
      value += b.counter <= 1 ? kMustDefuse : kDefuseValue / moves;
    else
      value -= kBombLineCost * EmptyToClear(filled, b.cell) / moves;
  }
  return value;
}

}  // namespace Tessera
