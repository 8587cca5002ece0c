#include "game/templates/PlayScreenLayout.h"

#include <algorithm>
#include <cmath>

namespace Zorvik::Plenthor::Templates {

using namespace Content;

namespace {
// Neighbouring cell centres are this far apart; the visible gap is taken from each cell.
constexpr PieceLayout kSquarePieces{96.0f, 6.0f, false};
constexpr PieceLayout kHexPieces{108.0f, 6.0f, true};
}  // namespace

PlayScreenLayout::PlayScreenLayout(const BoardRules& grid) : pieces_(grid.IsHexagonal() ? kHexPieces : kSquarePieces) {
  cellSize_ = CellImageSize(pieces_);

  // The hit box fills the cell up to the gap that separates it from its neighbours in the next
  // row and the next column, so that hexagons (whose points reach between the next row's cells)
  // still get boxes that tile without overlapping.
  const Engine::Vec2 origin = CellOffset(0, 0, pieces_);
  const float rowPitch = std::fabs(CellOffset(1, 0, pieces_).y - origin.y);
  const float columnPitch = std::fabs(CellOffset(0, 1, pieces_).x - origin.x);
  colliderSize_ = {std::min(cellSize_.x, columnPitch - pieces_.cellGap),
                   std::min(cellSize_.y, rowPitch - pieces_.cellGap)};

  bool any = false;
  Engine::Vec2 lo, hi;
  for (int r = 0; r < grid.Rows(); ++r)
    for (int c = 0; c < grid.Columns(); ++c) {
      if (!grid.Has(r, c)) continue;
      const Engine::Vec2 p = CellOffset(r, c, pieces_);
      if (!any) lo = hi = p;
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
      any = true;
    }
  centre_ = (lo + hi) * 0.5f;
  boardSize_ = any ? (hi - lo) + cellSize_ : Engine::Vec2{};
}

Engine::Vec2 PlayScreenLayout::CellCentre(int row, int column) const {
  return CellOffset(row, column, pieces_) - centre_;
}

}  // namespace Zorvik::Plenthor::Templates
