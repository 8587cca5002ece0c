/*
 * Plays the game screen through the driver: text commands go in, and the JSON dump that comes back
 * is checked for board, tray, score, preferences and saved document. The theme test also reaches
 * into the live board and game objects, because it needs a filled cell without placing a piece.
 * Each run follows the same order: a new driver, an optional seed, start, play with a mode, then
 * some frames before the first dump is read.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/driver/Driver.h"
#include "engine/core/Object.h"
#include "engine/data/XmlDocument.h"
#include "game/board/BlockManager.h"
#include "game/gameplay/GamePlay.h"
#include "tests/support/DriverSteps.h"

using nlohmann::json;
using Tessera::Driver;
using Tessera::Testing::Ok;

TEST(ScenarioPlayScreen, EveryModeOpensWithItsBoardTrayAndDocument) {
  struct Case {
    const char* mode;
    int rows;
    std::size_t cells;
  };
  // Rows, then cells: the square boards have 10 x 10 = 100, while hexa has nine rows of 5, 6, 7,
  // 8, 9, 8, 7, 6 and 5 cells, 61 in all.
  const Case cases[] = {{"classic", 10, 100}, {"plus", 10, 100}, {"bomb", 10, 100}, {"hexa", 9, 61}, {"timer", 10, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    Driver d(Driver::Options{});
    Ok(d, "seed 7");
    Ok(d, "start");
    // Stored before the play command so that the opening screen has a best score to read; a
    // non-zero value cannot be mistaken for a default of 0.
    Ok(d, std::string("pref-set bestscore_") + c.mode + " int 1520");
    Ok(d, std::string("play ") + c.mode);
    Ok(d, "frames 2");
    const json dump = Ok(d, "dump");
    EXPECT_EQ(dump["mode"], c.mode);
    ASSERT_FALSE(dump["play"].is_null());
    EXPECT_EQ(dump["play"]["screen"], "GamePlay");
    EXPECT_EQ(dump["play"]["BestScore"], 1520);
    EXPECT_EQ(dump["play"]["bestText"], "Best 1520");
    ASSERT_FALSE(dump["board"].is_null());
    EXPECT_EQ(dump["board"]["rows"], c.rows);
    EXPECT_EQ(dump["board"]["columns"], c.rows);
    EXPECT_EQ(dump["board"]["cells"].size(), c.cells);
    for (const auto& cell : dump["board"]["cells"]) EXPECT_FALSE(cell["filled"].get<bool>());

    // Three pieces dealt, and the document names them in their slots.
    auto doc = Engine::XmlDocument::Parse(dump["document"].get<std::string>());
    ASSERT_TRUE(doc);
    ASSERT_EQ(dump["tray"].size(), 3u);
    for (int s = 0; s < 3; ++s) {
      const json& slot = dump["tray"][s];
      ASSERT_FALSE(slot["piece"].is_null());
      EXPECT_FALSE(slot["offsets"].empty());
      // The tray array counts from 0 and the document's elements from 1, so tray[0] is matched
      // with suggestedObject1.
      EXPECT_EQ(doc->Root().Child("suggestedObject" + std::to_string(s + 1)).Attribute("objectName"), slot["piece"]);
    }
    EXPECT_EQ(doc->Root().Children("block").size(), c.cells);
    EXPECT_EQ(dump["trash"], 0);
    // No error on a healthy start.
    for (const auto& line : dump["log"]) EXPECT_NE(line["level"], "error") << line["text"];
  }
}

TEST(ScenarioPlayScreen, ATheThemeChangeRepaintsEmptyCellsOnly) {
  Driver d(Driver::Options{});
  Ok(d, "start");
  Ok(d, "theme dark");
  Ok(d, "play classic");
  Ok(d, "frames 2");
  using namespace Zorvik::Plenthor;
  BlockManager* board = BlockManager::instance.Get();
  ASSERT_NE(board, nullptr);
  // The fatal check guards the two reads below: index 0 is the dark colour, index 1 the light one.
  ASSERT_GE(board->ThemeColors.size(), 2u);
  const Engine::Color dark = board->ThemeColors[0], light = board->ThemeColors[1];
  // One cell holds a placed piece cell.
  BlockData* filled = board->FindBlock(4, 4);
  ASSERT_NE(filled, nullptr);
  const Engine::Color piece{0.9f, 0.2f, 0.1f, 1};
  // Colour and flag are set by hand and together; the flag is what marks the cell as occupied when
  // the theme changes.
  filled->block->SetColor(piece);
  filled->isFilled = true;

  Ok(d, "theme light");
  EXPECT_EQ(GamePlay::instance->blockColor, light);
  for (const auto& cell : board->BlockList) {
    if (cell.rowId == 4 && cell.columnId == 4)
      EXPECT_EQ(cell.block->GetColor(), piece);
    else
      EXPECT_EQ(cell.block->GetColor(), light);
  }
  Ok(d, "theme dark");
  EXPECT_EQ(board->FindBlock(0, 0)->block->GetColor(), dark);
  const json dump = Ok(d, "dump");
  EXPECT_EQ(dump["theme"], "dark");
  // The preference holds the inverse of its name: 0 means the dark theme is on.
  EXPECT_EQ(dump["prefs"]["isDarkTheme"], 0);
}

TEST(ScenarioPlayScreen, PlaceAndDiscardGoThroughThePointerPath) {
  Driver d(Driver::Options{});
  Ok(d, "seed 3");
  Ok(d, "start");
  Ok(d, "play classic");
  Ok(d, "frames 40");
  json before = Ok(d, "dump");
  const std::string first = before["tray"][0]["piece"];
  // One offset per cell of the piece, so this count predicts both the filled cells and the score.
  const std::size_t cells = before["tray"][0]["offsets"].size();

  json placed = Ok(d, "place 1 0 0");
  EXPECT_TRUE(placed["picked"].get<bool>());
  EXPECT_TRUE(placed["accepted"].get<bool>());
  EXPECT_EQ(placed["piece"], first);
  Ok(d, "frames 30");
  json after = Ok(d, "dump");
  std::size_t filled = 0;
  for (const auto& cell : after["board"]["cells"]) filled += cell["filled"].get<bool>() ? 1 : 0;
  EXPECT_EQ(filled, cells);
  // Ten points a cell: a piece of four cells gives 40.
  EXPECT_EQ(after["play"]["Score"], static_cast<int>(10 * cells));
  EXPECT_EQ(after["play"]["TotalMoves"], 1);
  EXPECT_TRUE(after["play"]["undoVisible"].get<bool>());
  EXPECT_EQ(after["pools"]["BlocksPool"][first], 1);
  EXPECT_EQ(after["prefs"]["lastscore_classic"], static_cast<int>(10 * cells));

  // A filled anchor cell never takes a piece: it goes back to its slot and nothing is counted.
  int filledRow = -1, filledCol = -1;
  for (const auto& cell : after["board"]["cells"])
    if (cell["filled"].get<bool>()) {
      filledRow = cell["row"];
      filledCol = cell["col"];
      break;
    }
  json refused = Ok(d, "place 1 " + std::to_string(filledRow) + " " + std::to_string(filledCol));
  // Slot 1 was played above, so a successful pick-up also shows that it has been refilled; only
  // the drop is refused.
  EXPECT_TRUE(refused["picked"].get<bool>());
  EXPECT_FALSE(refused["accepted"].get<bool>());
  json back = Ok(d, "dump");
  EXPECT_EQ(back["play"]["TotalMoves"], 1);
  EXPECT_EQ(back["tray"][0]["piece"], refused["piece"]);

  json discarded = Ok(d, "discard 2");
  EXPECT_TRUE(discarded["accepted"].get<bool>());
  Ok(d, "frames 10");
  EXPECT_EQ(Ok(d, "dump")["trash"], 5);

  // Slots run from 1 to 3 and rows here from 0 to 9, so slot 4 and row 12 are both refused.
  EXPECT_FALSE(d.Run("place 4 0 0")["ok"]);
  EXPECT_FALSE(d.Run("place 1 12 0")["ok"]);
}
