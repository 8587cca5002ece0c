#pragma once
// Where the parts of a play screen sit, in canvas units of the 1080 × 1920 reference (origin at the
// canvas centre, y up), and where a board's cells go. The numbers are a designer's to tune; the
// cells follow the pieces' own cell layout, so a piece dropped on the board covers its cells exactly.
#include "engine/core/Math.h"
#include "game/board/BoardRules.h"
#include "game/gameplay/GamePlay.h"
#include "game/templates/PieceTemplates.h"

namespace Zorvik::Plenthor::Templates {

class PlayScreenLayout {
public:
  // Top band, anchored to the top edge: the score with the best score under it.
  static constexpr float kTopBandHeight = 250;
  static constexpr float kScoreY = -105;  // centre of the score label below the top edge
  static constexpr float kBestY = -200;
  static constexpr int kScoreFontSize = 120;
  static constexpr int kBestFontSize = 44;

  // Time bar, under the top band, as wide as the board panel; the bar itself is 555 units at full
  // time (stretched to the track), the time left beside it.
  static constexpr float kTimerBarY = -282;  // centre below the top edge
  static constexpr float kTimerBarHeight = 48;
  static constexpr float kTimerWidth = GamePlay::kTimerBarWidth, kTimerHeight = 26;
  static constexpr float kTimerLabelWidth = 120;
  static constexpr int kTimerFontSize = 36;

  // The moves left on a bomb, over its cell.
  static constexpr int kBombFontSize = 46;

  // Board panel: the width less about 4 % on each side, a little above the centre.
  static constexpr float kPanelSide = 1080 * 0.92f;
  static constexpr float kBoardY = 120;

  // Tray of three equal slots under the board, undo and trash at its two ends. A piece rests
  // kPieceRestY below its slot's centre (the tray's rule), so the slots reach far enough down
  // to be the hit area of a piece five cells tall.
  static constexpr float kTrayY = -600;
  static constexpr float kPieceRestY = -60;
  static constexpr float kSlotWidth = 256, kSlotHeight = 420;
  // A resting piece (at the tray's 0.6) fits this box around its rest point, so neighbours keep
  // a visible gap; a longer one is drawn smaller until it is picked up.
  static constexpr float kPieceRestScale = 0.6f;
  static constexpr float kPieceFitWidth = kSlotWidth - 48, kPieceFitHeight = 260;
  static constexpr float kButtonSide = 128;
  static constexpr float kButtonX = 462;  // centre distance of undo and trash from the middle
  static constexpr float kMeterHeight = 14;

  // The announcement card over the board.
  static constexpr float kAnnouncementWidth = 900, kAnnouncementHeight = 240;

  explicit PlayScreenLayout(const BoardRules& grid);

  const PieceLayout& Pieces() const { return pieces_; }
  // Centre of a cell relative to the board's centre.
  Engine::Vec2 CellCentre(int row, int column) const;
  // The cell's image: a square, or a hexagon with its points up and down.
  Engine::Vec2 CellSize() const { return cellSize_; }
  // The cell's hit box; boxes of neighbouring cells never overlap, so a probe finds one cell.
  Engine::Vec2 ColliderSize() const { return colliderSize_; }
  // The rectangle all cells fit in.
  Engine::Vec2 BoardSize() const { return boardSize_; }

private:
  PieceLayout pieces_;
  Engine::Vec2 centre_;  // middle of the cells' offsets from cell (0, 0)
  Engine::Vec2 cellSize_, colliderSize_, boardSize_;
};

}  // namespace Zorvik::Plenthor::Templates
