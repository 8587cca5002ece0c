#include "app/driver/BotBoard.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/core/Object.h"
#include "game/board/BlockManager.h"
#include "game/gameplay/GameMode.h"
#include "game/gameplay/GamePlay.h"

using namespace Zorvik::Plenthor;

namespace Tessera {

namespace {
constexpr long long kMaxSpan = 1000;      // a board wider than this is no board the game lays out
constexpr int kMaxLineSteps = 4096;       // a slanted line's walk, bounded whatever its data says
constexpr double kLineValue = 1000;       // a cleared line outweighs any shape of the board
constexpr double kBlockedSideCost = 3;    // per side of an empty cell against a filled cell or the edge
constexpr double kIsolatedHoleCost = 50;  // an empty cell with no empty neighbour takes a single only
constexpr double kLargePieceValue = 40;   // per largest piece that still fits somewhere
}  // namespace

int BotBoard::IndexOf(long long row, long long column) const {
  const long long r = row - minRow_, c = column - minColumn_;
  if (r < 0 || c < 0 || r >= rows_ || c >= columns_) return -1;
  return grid_[static_cast<std::size_t>(r * columns_ + c)];
}

bool BotBoard::Read() {
  cells_.clear();
  filled_.clear();
  grid_.clear();
  lines_.clear();
  neighbours_.clear();
  rows_ = columns_ = 0;
  const BlockManager* board = BlockManager::instance.Get();
  if (!board || board->BlockList.empty()) return false;

  int minR = std::numeric_limits<int>::max(), minC = minR, maxR = std::numeric_limits<int>::min(), maxC = maxR;
  for (const BlockData& d : board->BlockList) {
    minR = std::min(minR, d.rowId);
    maxR = std::max(maxR, d.rowId);
    minC = std::min(minC, d.columnId);
    maxC = std::max(maxC, d.columnId);
  }
  const long long spanR = static_cast<long long>(maxR) - minR + 1, spanC = static_cast<long long>(maxC) - minC + 1;
  if (spanR > kMaxSpan || spanC > kMaxSpan) return false;
  minRow_ = minR;
  minColumn_ = minC;
  rows_ = static_cast<int>(spanR);
  columns_ = static_cast<int>(spanC);
  grid_.assign(static_cast<std::size_t>(rows_ * columns_), -1);
  // The game looks a cell up by its first record; a later record at the same place is never seen.
  for (const BlockData& d : board->BlockList) {
    int& slot = grid_[static_cast<std::size_t>((d.rowId - minRow_) * columns_ + (d.columnId - minColumn_))];
    if (slot >= 0) continue;
    slot = static_cast<int>(cells_.size());
    cells_.push_back({d.rowId, d.columnId});
    filled_.push_back(d.isFilled ? 1 : 0);
  }
  listSize_ = board->BlockList.size();
  BuildLines();
  return true;
}

bool BotBoard::Sync() {
  const BlockManager* board = BlockManager::instance.Get();
  if (!board || board->BlockList.size() != listSize_ || cells_.empty()) return false;
  std::vector<char> seen(cells_.size(), 0);
  for (const BlockData& d : board->BlockList) {
    const int i = IndexOf(d.rowId, d.columnId);
    if (i < 0) return false;  // a record where none was: the board was laid out again
    // Only the first record of a place counts, as in Read.
    const auto at = static_cast<std::size_t>(i);
    if (seen[at]) continue;
    seen[at] = 1;
    filled_[at] = d.isFilled ? 1 : 0;
  }
  return true;
}

void BotBoard::AddLine(const std::vector<int>& line) {
  if (line.empty()) return;
  lines_.push_back(line);
  for (std::size_t k = 1; k < line.size(); ++k) {
    const auto a = static_cast<std::size_t>(line[k - 1]), b = static_cast<std::size_t>(line[k]);
    // Next to each other along the line, not across a gap of missing cells.
    if (std::abs(cells_[a].row - cells_[b].row) > 1 || std::abs(cells_[a].column - cells_[b].column) > 1) continue;
    if (std::find(neighbours_[a].begin(), neighbours_[a].end(), line[k]) != neighbours_[a].end()) continue;
    neighbours_[a].push_back(line[k]);
    neighbours_[b].push_back(line[k - 1]);
  }
}

void BotBoard::BuildLines() {
  neighbours_.assign(cells_.size(), {});
  const BlockManager* board = BlockManager::instance.Get();
  const GamePlay* play = GamePlay::instance.Get();
  int families = 0;
  std::vector<int> line;
  if (GamePlay::GamePlayMode == GameMode::hexa && play) {
    // The two slanted families, walked as the game's clear walks them.
    for (const auto* family : {&play->column1List, &play->column2List}) {
      ++families;
      for (const RowColumnData& d : *family) {
        if (d.AddtoRow < 0 || d.AddtoColumn < 0 || (d.AddtoRow == 0 && d.AddtoColumn == 0)) continue;
        line.clear();
        long long r = d.RowStartIndex, c = d.columnStartIndex;
        for (int step = 0; step < kMaxLineSteps && r <= d.rowLastElement && c <= d.columnLastElement; ++step) {
          if (const int i = IndexOf(r, c); i >= 0) line.push_back(i);
          r += d.AddtoRow;
          c += d.AddtoColumn;
        }
        AddLine(line);
      }
    }
  } else {
    ++families;
    for (int index = 0; index < board->TotalColumns; ++index) {
      line.clear();
      for (std::size_t i = 0; i < cells_.size(); ++i)
        if (cells_[i].column == index && cells_[i].row <= board->TotalRows) line.push_back(static_cast<int>(i));
      AddLine(line);
    }
  }
  ++families;
  for (int index = 0; index < board->TotalRows; ++index) {
    line.clear();
    for (std::size_t i = 0; i < cells_.size(); ++i)
      if (cells_[i].row == index && cells_[i].column <= board->TotalColumns) line.push_back(static_cast<int>(i));
    AddLine(line);
  }
  maxNeighbours_ = 2 * families;
}

bool BotBoard::Fits(const Cells& filled, std::size_t anchor, const Offsets& offsets, std::vector<int>* out) const {
  if (anchor >= cells_.size() || filled[anchor]) return false;
  if (out) out->clear();
  const Cell& a = cells_[anchor];
  for (const BlockShapeDetails& o : offsets) {
    const int i = IndexOf(static_cast<long long>(a.row) + o.rowID, static_cast<long long>(a.column) + o.columnId);
    if (i < 0 || filled[static_cast<std::size_t>(i)]) return false;
    if (out) out->push_back(i);
  }
  return true;
}

bool BotBoard::FitsAnywhere(const Cells& filled, const Offsets& offsets) const {
  for (std::size_t i = 0; i < cells_.size(); ++i)
    if (Fits(filled, i, offsets, nullptr)) return true;
  return false;
}

int BotBoard::Place(Cells& filled, const std::vector<int>& placed) const {
  for (const int i : placed) filled[static_cast<std::size_t>(i)] = 1;
  std::vector<const std::vector<int>*> full;
  for (const auto& line : lines_)
    if (std::all_of(line.begin(), line.end(), [&](int i) { return filled[static_cast<std::size_t>(i)] != 0; }))
      full.push_back(&line);
  for (const auto* line : full)
    for (const int i : *line) filled[static_cast<std::size_t>(i)] = 0;
  return static_cast<int>(full.size());
}

double BotBoard::Rate(const Cells& filled, int lines, const std::vector<Offsets>& largest) const {
  double value = kLineValue * lines;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    if (filled[i]) continue;
    int open = 0;
    for (const int n : neighbours_[i]) open += filled[static_cast<std::size_t>(n)] ? 0 : 1;
    value -= kBlockedSideCost * (maxNeighbours_ - open);
    if (open == 0) value -= kIsolatedHoleCost;
  }
  for (const Offsets& shape : largest)
    if (FitsAnywhere(filled, shape)) value += kLargePieceValue;
  return value;
}

}  // namespace Tessera
