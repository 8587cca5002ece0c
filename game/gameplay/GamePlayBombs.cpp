// Bomb mode: bombs appear on filled cells every fifth placement, count down with each placement,
// are defused when a line through them is cleared, and end the game when one reaches zero.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/BlockManager.h"
#include "game/gameplay/GamePlay.h"
#include "game/savegame/GameDataManager.h"

namespace Zorvik::Plenthor {

namespace {
constexpr std::size_t kMaxBombs = 10;
constexpr int kBombEvery = 5;  // placements
constexpr int kFirstCounter = 6, kLastCounter = 9;
constexpr const char* kLabelTemplate = "GamePlay-Content/txt-Bomb";
constexpr const char* kPulseRoutine = "PulseDangerBombs";
constexpr double kPulsePeriod = 0.8;   // seconds per beat
constexpr float kPulseGrowth = 0.25f;  // the counter's extra scale at the top of a beat

Engine::Image* CellImage(int row, int column) {
  BlockManager* board = BlockManager::instance.Get();
  BlockData* cell = board ? board->FindBlock(row, column) : nullptr;
  return cell ? cell->block.Get() : nullptr;
}

Engine::Text* LabelText(const Engine::Image& cell) {
  Engine::Object* label = cell.GetObject()->ChildCount() > 0 ? cell.GetObject()->Child(0) : nullptr;
  Engine::Object* text = label && label->ChildCount() > 0 ? label->Child(0) : nullptr;
  return text ? text->GetComponent<Engine::Text>() : nullptr;
}

bool HasBombAt(const std::vector<BombModedetails>& bombs, int row, int column) {
  return std::any_of(bombs.begin(), bombs.end(),
                     [&](const BombModedetails& b) { return b.block.rowId == row && b.block.columnId == column; });
}
}  // namespace

void GamePlay::BombCounter() {
  if (gameEnding_) return;
  if (bombPlacingDetails.empty()) {
    PlaceBomb();
    return;
  }
  GameDataManager* data = GameDataManager::instance.Get();
  for (BombModedetails& bomb : bombPlacingDetails) {
    --bomb.counter;
    ShowBombCounter(bomb);
    // The saved game keeps the moves left, so a resumed game goes on where it stood.
    if (data) data->createBombElement(bomb.block.rowId, bomb.block.columnId, bomb.counter);
    // At or below zero: a counter restored below one goes off too instead of never.
    if (bomb.counter > 0) continue;
    for (const BombModedetails& each : bombPlacingDetails) ClearBombLook(each.block.rowId, each.block.columnId);
    bombPlacingDetails.clear();
    EndGame(Engine::Localization::Text("TipsBombOver"));
    return;  // the other bombs are not counted down, and no new bomb comes
  }
  PlaceBomb();
}

void GamePlay::PlaceBomb() {
  if (gameEnding_ || TotalMoves <= 0 || TotalMoves % kBombEvery != 0) return;
  if (bombPlacingDetails.size() >= kMaxBombs) return;
  const BlockManager* board = BlockManager::instance.Get();
  if (!board) return;
  std::size_t count = TotalMoves > 100 ? 3 : TotalMoves > 50 ? 2 : 1;
  count = std::min(count, kMaxBombs - bombPlacingDetails.size());
  GameDataManager* data = GameDataManager::instance.Get();
  std::vector<const BlockData*> candidates;
  for (std::size_t n = 0; n < count; ++n) {
    candidates.clear();
    for (const BlockData& cell : board->BlockList)
      if (cell.isFilled && cell.block && !HasBombAt(bombPlacingDetails, cell.rowId, cell.columnId))
        candidates.push_back(&cell);
    if (candidates.empty()) return;
    const BlockData& cell = *candidates[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(candidates.size())))];
    const int counter = Engine::Random::Range(kFirstCounter, kLastCounter + 1);
    ShowBomb(*cell.block.Get(), counter);
    bombPlacingDetails.push_back(BombModedetails{cell, counter});
    if (data) data->createBombElement(cell.rowId, cell.columnId, counter);
  }
}

void GamePlay::ShowBomb(Engine::Image& cell, int counter) {
  cell.SetSprite(dynamiteImage);
  cell.SetColor(counter <= 1 ? bombDangerColor : Engine::Color{1, 1, 1, 1});
  Engine::Object* labelTemplate = GetObject()->Find(kLabelTemplate);
  if (!labelTemplate) {
    Engine::Log::Error("GamePlay: the play screen has no " + std::string(kLabelTemplate) + "; the bomb on " +
                       cell.GetObject()->Name() + " shows no counter");
    return;
  }
  Engine::Object* label = Engine::Object::Instantiate(labelTemplate, cell.GetObject());
  label->SetSiblingIndex(0);
  label->SetLocalScale(Engine::Vec3::One());
  label->SetAnchoredPosition({0, 0});
  if (Engine::Text* text = LabelText(cell)) {
    text->SetText(std::to_string(counter));
    if (counter <= 1) PulseDangerBombs();
  } else {
    Engine::Log::Error("GamePlay: the bomb counter template has no text in its first child");
  }
  label->SetActive(true);
}

void GamePlay::ShowBombCounter(const BombModedetails& bomb) {
  Engine::Image* image = CellImage(bomb.block.rowId, bomb.block.columnId);
  if (!image) return;
  // At its last move the whole tile turns to the danger colour and its counter beats, to be seen
  // at a glance on a full board.
  if (bomb.counter <= 1) {
    image->SetColor(bombDangerColor);
    PulseDangerBombs();
  }
  if (Engine::Text* text = LabelText(*image)) text->SetText(std::to_string(bomb.counter));  // a cell that lost its label still counts down
}

void GamePlay::PulseDangerBombs() {
  // It ends by itself once no bomb is at its last move.
  if (!IsRoutineRunning(kPulseRoutine)) StartRoutine(BeatDangerBombs(), kPulseRoutine);
}

Engine::Routine GamePlay::BeatDangerBombs() {
  const double start = Engine::Time::time();
  for (;;) {
    bool any = false;
    const double phase = (Engine::Time::time() - start) / kPulsePeriod;
    const float scale = 1.0f + kPulseGrowth * static_cast<float>(std::fabs(std::sin(phase * 3.14159265358979)));
    for (const BombModedetails& bomb : bombPlacingDetails) {
      if (bomb.counter > 1) continue;
      const Engine::Image* image = CellImage(bomb.block.rowId, bomb.block.columnId);
      Engine::Object* label = image && image->GetObject()->ChildCount() > 0 ? image->GetObject()->Child(0) : nullptr;
      if (!label) continue;
      label->SetLocalScale({scale, scale, 1});
      any = true;
    }
    if (!any) co_return;
    co_await Engine::NextFrame();
  }
}

void GamePlay::ClearBombLook(int row, int column) const {
  Engine::Image* image = CellImage(row, column);
  if (!image) return;
  image->SetSprite(blockImage);
  image->SetColor(blockColor);
  Engine::Object* cell = image->GetObject();
  if (cell->ChildCount() == 0) return;
  Engine::Object* label = cell->Child(0);
  Engine::Object::Destroy(label);
  label->SetParent(nullptr, true);  // off the cell at once, freed at the frame's end
}

}  // namespace Zorvik::Plenthor
