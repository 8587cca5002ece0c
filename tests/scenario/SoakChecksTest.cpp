// The soak's per-move checks catch what they are there for: each fault planted after a real move
// is reported, and a sound game passes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/driver/BotChecks.h"
#include "app/driver/Driver.h"
#include "engine/core/Log.h"
#include "game/board/Block.h"
#include "game/board/BlockManager.h"
#include "game/board/BlockTrayManager.h"
#include "game/gameplay/GamePlay.h"
#include "game/savegame/GameDataManager.h"
#include "tests/support/DriverSteps.h"

using Tessera::Driver;
using Tessera::MoveChecks;
using Tessera::Testing::Ok;
using namespace Zorvik::Plenthor;

// Plays the same seeded classic game afresh for each row of a table, up to one accepted placement,
// then lets the row's function disturb the game, its document, the log or the expected points. The
// check runs last, on the state the row left behind. Rows share nothing but the table, since each
// has its own driver.
TEST(ScenarioSoakChecks, EachPlantedFaultIsReportedAndASoundGamePasses) {
  struct Case {
    const char* what;
    std::function<void(int& points)> plant;
    std::string reported;  // a fragment of the report; empty: the checks hold
  };
  const auto bombsOnFilledCells = [](int n) {
    GamePlay* play = GamePlay::instance.Get();
    GameDataManager* data = GameDataManager::instance.Get();
    for (const BlockData& cell : BlockManager::instance.Get()->BlockList) {
      // Counts the whole list, so bombs already there are included; with enough cells it stops at
      // exactly n.
      if (static_cast<int>(play->bombPlacingDetails.size()) == n) break;
      // The same bomb goes to the play and to the document, so the two agree and only the number
      // of bombs is in question.
      play->bombPlacingDetails.push_back(BombModedetails{cell, 7});
      data->createBombElement(cell.rowId, cell.columnId, 7);
    }
  };
  const std::vector<Case> cases = {
      {"nothing", [](int&) {}, ""},
      {"ten bombs, kept in the document", [&](int&) { bombsOnFilledCells(10); }, ""},
      {"a cell the document has empty",
       [](int&) {
         const BlockData* filled = nullptr;
         for (const BlockData& cell : BlockManager::instance.Get()->BlockList)
           if (cell.isFilled) filled = &cell;
         // A failure here leaves only this function, not the test: the checks below still run for
         // the row.
         ASSERT_NE(filled, nullptr);
         // Only the document is written; the board's cell stays filled, so the two disagree.
         GameDataManager::instance.Get()->createBlockElement(filled->rowId, filled->columnId,
                                                             GamePlay::instance.Get()->blockColor, "");
       },
       "empty, the board filled"},
      {"a slot the document names wrongly",
       [](int&) { GameDataManager::instance.Get()->SetFixed("suggestedObject2", "objectName", "Nothing"); },
       "names \"Nothing\" in slot 2"},
      {"eleven bombs", [&](int&) { bombsOnFilledCells(11); }, "more than 10"},
      {"a bomb only the document has",
       [](int&) { GameDataManager::instance.Get()->createBombElement(9, 9, 5); }, "the document's bombs (9,9)"},
      {"points the score does not show", [](int& points) { points += 10; }, "the score is"},
      {"an error line", [](int&) { Engine::Log::Error("something broke"); }, "an error was logged: something broke"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Driver d(Driver::Options{});
    Ok(d, "seed 5");
    Ok(d, "start");
    Ok(d, "play classic");
    Ok(d, "wait 1");
    // Read before the move, while the piece is still in slot 1.
    const Block* piece = BlockTrayManager::instance.Get()->PieceIn(1)->GetComponent<Block>();
    // Ten points a block, with nothing for a cleared line: a piece of four blocks gives 40, and
    // the row that adds 10 then expects 50.
    int points = 10 * static_cast<int>(piece->ObjectDetails.objectBlocksids.size());
    ASSERT_TRUE(Ok(d, "place 1 0 0")["accepted"].get<bool>());
    Ok(d, "wait 1");
    // Drops what the setup logged. It has to come before the plant, as one row's fault is itself a
    // log line.
    Engine::Log::Clear();
    c.plant(points);
    const std::string report = MoveChecks::Run(points);
    // An empty fragment would be found in any report, so a sound game is compared with the empty
    // report instead.
    if (c.reported.empty())
      EXPECT_EQ(report, "");
    else
      EXPECT_NE(report.find(c.reported), std::string::npos) << report;
  }
}
