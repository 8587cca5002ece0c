// Whatever takes the pointer away in the middle of a drag (a dialog, focus loss, the input gate
// closing) ends the drag: the piece goes back to its slot and no later tap can drop it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/driver/Driver.h"
#include "engine/core/Object.h"
#include "engine/ui/Camera.h"
#include "game/board/BlockManager.h"
#include "game/board/BlockTrayManager.h"
#include "game/gameplay/GamePlay.h"
#include "game/screens/InputManager.h"
#include "tests/support/DriverSteps.h"

using nlohmann::json;
using Tessera::Driver;
using Tessera::Testing::Names;
using Tessera::Testing::Ok;
using Tessera::Testing::Screens;
using namespace Zorvik::Plenthor;

namespace {

constexpr float kScreenHeight = 1920;

// Driver pixels (top left origin) of a world point.
std::string At(Engine::Vec3 world) {
  const Engine::Vec2 p = Engine::Camera::Main()->WorldToScreenPoint(world).XY();
  return std::to_string(p.x) + " " + std::to_string(kScreenHeight - p.y);
}

std::string CellAt(int row, int column) {
  return At(BlockManager::instance.Get()->FindBlock(row, column)->block->GetObject()->WorldPosition());
}

int FilledCells(const json& dump) {
  int n = 0;
  for (const auto& cell : dump["board"]["cells"]) n += cell["filled"].get<bool>() ? 1 : 0;
  return n;
}

}  // namespace

TEST(ScenarioPointerTaken, ADragEndsWithThePieceHomeWhenAnythingTakesThePointer) {
  struct Case {
    const char* what;
    std::function<void(Driver&)> take;     // in the middle of the drag
    std::function<void(Driver&)> giveBack;  // until the game is on top and the gate open again
  };
  const std::vector<Case> cases = {
      {"the back key's quit dialog",
       [](Driver& d) {
         Ok(d, "key back");
         EXPECT_EQ(Screens(Ok(d, "dump")), (Names{"GamePlay", "Quit-Confirm-Play"}));
       },
       [](Driver& d) {
         Ok(d, "wait 1");
         Ok(d, "key back");
         Ok(d, "wait 1");
         EXPECT_EQ(Screens(Ok(d, "dump")), Names{"GamePlay"});
       }},
      {"focus lost", [](Driver& d) { Ok(d, "focus 0"); }, [](Driver& d) { Ok(d, "focus 1"); }},
      {"the gate closing",
       [](Driver& d) {
         InputManager::instance.Get()->DisableTouchForDelay(0.5f);
         Ok(d, "frames 1");
       },
       [](Driver& d) { Ok(d, "wait 1"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Driver d(Driver::Options{});
    Ok(d, "seed 3");
    Ok(d, "start");
    Ok(d, "play classic");
    Ok(d, "wait 1");  // the hand has slid in
    const json before = Ok(d, "dump");
    GamePlay* play = GamePlay::instance.Get();
    BlockTrayManager* tray = BlockTrayManager::instance.Get();
    ASSERT_TRUE(play && tray);
    Engine::Object* piece = tray->PieceIn(1);
    ASSERT_NE(piece, nullptr);
    const Engine::Vec3 home = piece->WorldPosition();

    // Picked up and carried over the middle of the board.
    Ok(d, "press " + At(tray->Slot(1)->WorldPosition()));
    for (int step = 0; step < 6; ++step) Ok(d, "move " + CellAt(step, 4));
    ASSERT_TRUE(play->BlockSelected());
    const Engine::Vec3 board = BlockManager::instance.Get()->FindBlock(5, 4)->block->GetObject()->WorldPosition();
    ASSERT_GT(piece->WorldPosition().y - home.y, (board.y - home.y) / 2);  // hovering over the board

    c.take(d);
    EXPECT_FALSE(play->BlockSelected());
    EXPECT_EQ(play->SelectedObject(), nullptr);
    EXPECT_TRUE(play->HintCells().empty());
    c.giveBack(d);

    // Home again, and a tap on the board (the release the drag never got) places nothing.
    EXPECT_EQ(tray->PieceIn(1), piece);
    EXPECT_NEAR(piece->WorldPosition().x, home.x, 0.01f);
    EXPECT_NEAR(piece->WorldPosition().y, home.y, 0.01f);
    Ok(d, "press " + CellAt(5, 4));
    Ok(d, "release " + CellAt(5, 4));
    Ok(d, "wait 1");
    const json after = Ok(d, "dump");
    EXPECT_EQ(FilledCells(after), 0);
    EXPECT_EQ(after["tray"], before["tray"]);
    EXPECT_EQ(after["play"]["Score"], 0);

    // The piece can still be played as usual.
    EXPECT_TRUE(Ok(d, "place 1 5 4")["accepted"].get<bool>());
  }
}
