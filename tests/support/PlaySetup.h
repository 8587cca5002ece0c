#pragma once
// Set-ups of the running play screen for the scenario tests: board cells filled as placements
// would have left them (cells and document alike), and a hand of named pieces.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/board/BlockManager.h"
#include "game/board/BlockTrayManager.h"
#include "game/gameplay/GamePlay.h"
#include "game/savegame/GameDataManager.h"

namespace Tessera::Testing {

// Every cell for which `filled(row, column)` holds is filled with the first piece sprite.
inline void FillCells(const std::function<bool(int, int)>& filled) {
  using namespace Zorvik::Plenthor;
  BlockManager* board = BlockManager::instance.Get();
  GameDataManager* data = GameDataManager::instance.Get();
  const GamePlay* play = GamePlay::instance.Get();
  ASSERT_TRUE(board && data && play && !play->blockSprite.empty());
  for (BlockData& cell : board->BlockList) {
    if (!filled(cell.rowId, cell.columnId)) continue;
    cell.isFilled = true;
    cell.block->SetSprite(play->blockSprite[0]);
    cell.block->SetColor({0.9f, 0.3f, 0.1f, 1});
    data->createBlockElement(cell.rowId, cell.columnId, cell.block->GetColor(), cell.block->GetSprite());
  }
}

// Two holes in every row and every column of a 10 × 10 board, none next to another: only a single
// cell fits, and filling one completes no line.
inline bool IsIsolatedHole(int row, int column) { return column == row || column == (row + 5) % 10; }
inline void FillAllButIsolatedHoles() {
  FillCells([](int r, int c) { return !IsIsolatedHole(r, c); });
}

// The slots' pieces replaced by copies of the named templates (an empty name: no piece).
inline void Hand(const std::vector<std::string>& names) {
  using namespace Zorvik::Plenthor;
  BlockTrayManager* tray = BlockTrayManager::instance.Get();
  ASSERT_NE(tray, nullptr);
  for (int s = 1; s <= 3; ++s) {
    while (Engine::Object* old = tray->PieceIn(s)) Engine::Object::DestroyImmediate(old);
    const std::string& name = names[static_cast<std::size_t>(s - 1)];
    if (name.empty()) continue;
    Engine::Object* templ = tray->FindTemplate(name);
    ASSERT_NE(templ, nullptr) << name;
    Engine::Object* piece = Engine::Object::Instantiate(templ, tray->Slot(s));
    piece->SetName(name);
    BlockTrayManager::RestInSlot(piece);
    piece->SetActive(true);
  }
}

}  // namespace Tessera::Testing
