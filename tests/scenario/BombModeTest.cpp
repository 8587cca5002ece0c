// The bomb mode through the driver: bombs on the fifth placements, counting down with every
// placement, defused by a cleared line, going off at zero, and kept with their moves left in the
// saved game.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/driver/Driver.h"
#include "engine/core/Log.h"
#include "engine/data/XmlDocument.h"
#include "engine/ui/Text.h"
#include "game/board/BlockManager.h"
#include "game/gameplay/GamePlay.h"
#include "game/presentation/ColorEquality.h"
#include "game/savegame/GameDataManager.h"
#include "tests/support/DriverSteps.h"
#include "tests/support/PlaySetup.h"

using nlohmann::json;
using Tessera::Driver;
using Tessera::Testing::FillCells;
using Tessera::Testing::Hand;
using Tessera::Testing::Names;
using Tessera::Testing::Ok;
using Tessera::Testing::Screens;
using Tessera::Testing::WaitForGameOverScreen;
using namespace Zorvik::Plenthor;

namespace {

class BombMode : public ::testing::Test {
protected:
  void SetUp() override {
    Engine::Log::SetEcho(false);
    Ok(d, "seed 7");
    Ok(d, "pref-set Bomb_playedbefore int 1");
    Ok(d, "start");
    Ok(d, "wait 0.5");
    Ok(d, "play bomb");
    Ok(d, "wait 1.5");
    Attach();
  }

  void Attach() {
    play = GamePlay::instance.Get();
    ASSERT_NE(play, nullptr);
    // The hand is not refilled one by one, so it stays as each test leaves it.
    play->upcomingBlockFillMode = UpcomingBlockFillMode::AddNewOnAllEmpty;
  }

  void Restart() {
    Ok(d, "kill");
    Ok(d, "pref-clear");
    SetUp();
  }

  // A bomb on a filled cell, as a resumed game would have it.
  void AddBomb(int row, int column, int counter) {
    FillCells([&](int r, int c) { return r == row && c == column; });
    BlockData* cell = BlockManager::instance->FindBlock(row, column);
    ASSERT_NE(cell, nullptr);
    play->ShowBomb(*cell->block.Get(), counter);
    play->bombPlacingDetails.push_back(BombModedetails{*cell, counter});
    GameDataManager::instance->createBombElement(row, column, counter);
  }

  // A single cell dropped on (row, column), and the frames until its placement has ended.
  void PlaceSingle(int row, int column) {
    Hand({"Single", "Single", "Single"});
    Ok(d, "frames 1");
    const json placed = Ok(d, "place 1 " + std::to_string(row) + " " + std::to_string(column));
    ASSERT_TRUE(placed["accepted"].get<bool>()) << placed.dump();
    for (int i = 0; i < 120 && play->IsPlacementRunning(); ++i) Ok(d, "frames 1");
  }

  // The bomb elements of the game document: (row, col, number) in document order.
  std::vector<std::tuple<std::string, std::string, std::string>> StoredBombs() {
    std::vector<std::tuple<std::string, std::string, std::string>> out;
    for (const auto& e : GameDataManager::instance->GameDoc.Root().Children("bomb"))
      out.emplace_back(e.Attribute("row"), e.Attribute("col"), e.Attribute("number"));
    return out;
  }

  // Each live bomb looks like one and shows its counter, and the document holds it as it is.
  void ExpectBombsAsShownAndStored() {
    const auto stored = StoredBombs();
    ASSERT_EQ(stored.size(), play->bombPlacingDetails.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
      const BombModedetails& bomb = play->bombPlacingDetails[i];
      SCOPED_TRACE(std::to_string(bomb.block.rowId) + "," + std::to_string(bomb.block.columnId));
      EXPECT_EQ(stored[i], std::make_tuple(std::to_string(bomb.block.rowId), std::to_string(bomb.block.columnId),
                                           std::to_string(bomb.counter)));
      const Engine::Image* image = BlockManager::instance->FindBlock(bomb.block.rowId, bomb.block.columnId)->block.Get();
      EXPECT_EQ(image->GetSprite(), play->dynamiteImage);
      ASSERT_EQ(image->GetObject()->ChildCount(), 1u);
      const Engine::Text* text = image->GetObject()->Child(0)->Child(0)->GetComponent<Engine::Text>();
      EXPECT_EQ(text->GetText(), std::to_string(bomb.counter));
      EXPECT_TRUE(ColorsEqual(image->GetColor(), bomb.counter == 1 ? play->bombDangerColor : Engine::Color{1, 1, 1, 1}));
    }
  }

  Driver d{Driver::Options{}};
  GamePlay* play = nullptr;
};

TEST_F(BombMode, BombsComeOnEveryFifthPlacementMoreLaterAndNeverMoreThanTen) {
  struct Case {
    int placementsBefore, live, newBombs;
  };
  const Case cases[] = {{3, 0, 0}, {4, 0, 1}, {49, 0, 1}, {54, 0, 2}, {54, 9, 1}, {54, 10, 0}, {104, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE("placement " + std::to_string(c.placementsBefore + 1) + " with " + std::to_string(c.live) + " live");
    Restart();
    // Filled cells to take bombs, in no full line: rows 5 to 9 but for their last column.
    FillCells([](int r, int col) { return r >= 5 && col < 9; });
    for (int b = 0; b < c.live; ++b) AddBomb(5 + b / 9, b % 9, 9);
    play->TotalMoves = c.placementsBefore;
    PlaceSingle(0, 0);
    EXPECT_EQ(play->TotalMoves, c.placementsBefore + 1);
    ASSERT_EQ(play->bombPlacingDetails.size(), static_cast<std::size_t>(c.live + c.newBombs));
    for (std::size_t i = 0; i < play->bombPlacingDetails.size(); ++i) {
      const int counter = play->bombPlacingDetails[i].counter;
      if (i < static_cast<std::size_t>(c.live)) {
        EXPECT_EQ(counter, 8);  // counted down by this placement
      } else {
        EXPECT_GE(counter, 6);  // drawn by it, counted down from the next
        EXPECT_LE(counter, 9);
        EXPECT_TRUE(BlockManager::instance->FindBlock(play->bombPlacingDetails[i].block.rowId,
                                                      play->bombPlacingDetails[i].block.columnId)->isFilled);
      }
    }
    ExpectBombsAsShownAndStored();
    EXPECT_FALSE(play->IsGameEnding());
  }
}

TEST_F(BombMode, ABombAtOneIsDefusedByALineThroughItAndOtherwiseGoesOff) {
  for (const bool clearItsRow : {true, false}) {
    SCOPED_TRACE(clearItsRow ? "its row cleared" : "no clear");
    Restart();
    // Row 0 but for its last cell, and a few cells elsewhere for a new bomb.
    FillCells([](int r, int c) { return (r == 0 && c < 9) || (r == 8 && c < 4); });
    AddBomb(0, 3, 1);
    AddBomb(7, 7, 5);
    play->TotalMoves = 4;  // this placement is a fifth one
    PlaceSingle(clearItsRow ? 0 : 9, 9);
    const json dump = Ok(d, "dump");
    if (clearItsRow) {
      ASSERT_EQ(play->bombPlacingDetails.size(), 2u);  // the other one, and a new one
      EXPECT_EQ(play->bombPlacingDetails[0].block.rowId, 7);
      EXPECT_EQ(play->bombPlacingDetails[0].counter, 4);
      ExpectBombsAsShownAndStored();
      const BlockData* defused = BlockManager::instance->FindBlock(0, 3);
      EXPECT_FALSE(defused->isFilled);
      EXPECT_EQ(defused->block->GetSprite(), play->blockImage);
      EXPECT_EQ(defused->block->GetObject()->ChildCount(), 0u);
      EXPECT_FALSE(dump["play"]["gameEnding"].get<bool>());
      continue;
    }
    // Gone off: every bomb cell in the empty look (still filled), no bomb left and none new.
    EXPECT_TRUE(dump["play"]["gameEnding"].get<bool>());
    EXPECT_EQ(dump["announcement"]["text"], "A bomb went off");
    EXPECT_TRUE(dump["bombs"].empty());
    for (const auto& [r, c] : {std::pair{0, 3}, std::pair{7, 7}}) {
      const BlockData* cell = BlockManager::instance->FindBlock(r, c);
      EXPECT_TRUE(cell->isFilled);
      EXPECT_EQ(cell->block->GetSprite(), play->blockImage);
      EXPECT_TRUE(ColorsEqual(cell->block->GetColor(), play->blockColor));
      EXPECT_EQ(cell->block->GetObject()->ChildCount(), 0u);
    }
    ASSERT_FALSE(WaitForGameOverScreen(d).empty());
    Ok(d, "wait 5");
    const json over = Ok(d, "dump");
    EXPECT_EQ(Screens(over), (Names{"GamePlay", "GameOver"}));
    EXPECT_EQ(over["gameOver"]["reason"], "A bomb went off");
  }
}

TEST_F(BombMode, APlacementThatLeavesNoFitAndABombAtOneEndsTheGameOnce) {
  // Two holes in every row and column, none next to another: after one single, nothing fits.
  Tessera::Testing::FillAllButIsolatedHoles();
  AddBomb(2, 0, 1);
  Hand({"Single", "Square3", "Line5H"});
  Ok(d, "frames 1");
  ASSERT_TRUE(Ok(d, "place 1 0 0")["accepted"].get<bool>());
  ASSERT_FALSE(WaitForGameOverScreen(d).empty());
  Ok(d, "wait 5");
  const json dump = Ok(d, "dump");
  EXPECT_EQ(Screens(dump), (Names{"GamePlay", "GameOver"}));
  EXPECT_EQ(dump["gameOver"]["reason"], "No more space");
  // The ending came first: the bomb was neither counted down nor set off after it.
  ASSERT_EQ(dump["bombs"].size(), 1u);
  EXPECT_EQ(dump["bombs"][0]["counter"], 1);
}

TEST_F(BombMode, TheSavedGameKeepsEachBombsMovesLeftAcrossFocusLossAndKill) {
  AddBomb(5, 0, 7);
  AddBomb(6, 1, 2);
  PlaceSingle(0, 0);
  EXPECT_EQ(StoredBombs(), (std::vector<std::tuple<std::string, std::string, std::string>>{{"5", "0", "6"}, {"6", "1", "1"}}));
  Ok(d, "focus 0");
  Ok(d, "kill");
  Ok(d, "start");
  Ok(d, "wait 1.5");
  Attach();
  const json dump = Ok(d, "dump");
  ASSERT_EQ(Screens(dump), Names{"GamePlay"});
  EXPECT_EQ(dump["mode"], "bomb");
  EXPECT_EQ(dump["bombs"], json::parse(R"([{"row":5,"col":0,"counter":6},{"row":6,"col":1,"counter":1}])"));
  ExpectBombsAsShownAndStored();  // the one at one move left shows the danger colour
  // And it goes off at the next placement, as it would have before the interruption.
  PlaceSingle(0, 9);
  EXPECT_EQ(Ok(d, "dump")["announcement"]["text"], "A bomb went off");
}

TEST_F(BombMode, ABombStoredWithNoMovesLeftGoesOffAtTheNextPlacementInsteadOfNever) {
  AddBomb(5, 0, 0);
  PlaceSingle(0, 0);
  EXPECT_EQ(Ok(d, "dump")["announcement"]["text"], "A bomb went off");
}

}  // namespace
