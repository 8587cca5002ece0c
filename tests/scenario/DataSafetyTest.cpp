// Nothing a player has is lost, seen through the driver: what a frame changes is on the disk by
// its end, every settled move is stored, undo and the autosave only ever see a settled board, and
// the driver ends a running app in order. A `kill` stands for the process dying at that moment.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/driver/Driver.h"
#include "engine/core/Log.h"
#include "game/board/BlockManager.h"
#include "game/board/BlockTrayManager.h"
#include "game/gameplay/GamePlay.h"
#include "game/savegame/GameDataManager.h"
#include "tests/support/DriverSteps.h"

using nlohmann::json;
using Tessera::Driver;
using Tessera::Testing::Names;
using Tessera::Testing::Ok;
using Tessera::Testing::Screens;
using namespace Zorvik::Plenthor;

namespace {

std::vector<std::pair<int, int>> FilledCells(const json& dump) {
  std::vector<std::pair<int, int>> out;
  for (const auto& cell : dump["board"]["cells"])
    if (cell["filled"].get<bool>()) out.emplace_back(cell["row"].get<int>(), cell["col"].get<int>());
  return out;
}

json PrefValue(Driver& d, const std::string& key) { return Ok(d, "pref-get " + key)["value"]; }

class DataSafety : public ::testing::Test {
protected:
  void SetUp() override {
    Engine::Log::SetEcho(false);
    Ok(d, "seed 5");
    Ok(d, "pref-set Classic_playedBefore int 1");
    Ok(d, "start");
    Ok(d, "wait 0.5");
  }
  // An empty store and a new process on it.
  void FreshStart() {
    Ok(d, "pref-clear");
    Ok(d, "kill");
    Ok(d, "start");
    Ok(d, "wait 0.5");
  }
  void OpenGame() {
    Ok(d, "play classic");
    Ok(d, "wait 1.5");
    play = GamePlay::instance.Get();
    ASSERT_NE(play, nullptr);
  }
  void Place(const std::string& slotRowCol) { ASSERT_TRUE(Ok(d, "place " + slotRowCol)["accepted"].get<bool>()) << slotRowCol; }
  // The process dies now and starts again over what reached the disk.
  json KillAndResume() {
    Ok(d, "kill");
    Ok(d, "start");
    Ok(d, "wait 0.5");
    return Ok(d, "dump");
  }
  // Row 0 full but for its last cell, and a single cell in slot 1: the next drop there clears a
  // line, so its placement runs for a quarter of a second.
  void OneCellFromALine() {
    BlockManager* board = BlockManager::instance.Get();
    GameDataManager* data = GameDataManager::instance.Get();
    BlockTrayManager* tray = BlockTrayManager::instance.Get();
    ASSERT_TRUE(board && data && tray && !play->blockSprite.empty());
    for (int c = 0; c < 9; ++c) {
      BlockData* cell = board->FindBlock(0, c);
      ASSERT_TRUE(cell && !cell->isFilled);
      cell->isFilled = true;
      cell->block->SetSprite(play->blockSprite[0]);
      cell->block->SetColor({0.9f, 0.3f, 0.1f, 1});
      data->createBlockElement(0, c, cell->block->GetColor(), cell->block->GetSprite());
    }
    while (Engine::Object* old = tray->PieceIn(1)) Engine::Object::DestroyImmediate(old);
    Engine::Object* piece = Engine::Object::Instantiate(tray->FindTemplate("Single"), tray->Slot(1));
    piece->SetName("Single");
    BlockTrayManager::RestInSlot(piece);
    piece->SetActive(true);
    Ok(d, "frames 1");
  }

  Driver d{Driver::Options{}};
  GamePlay* play = nullptr;
};

TEST_F(DataSafety, WhatAFrameOrANoticeChangesIsOnTheDiskAtOnceWhateverScreenIsOnTop) {
  struct Case {
    const char* name;
    std::vector<std::string> steps;
    const char* key;
  };
  const std::vector<Case> cases = {
      {"a first-time flag, set by the frame of a click", {"pref-set Timer_playedBefore int 0", "click OnPlayTimerButtonPressed"}, "Timer_playedBefore"},
      {"the theme switched, then one frame", {"theme light", "frames 1"}, "isDarkTheme"},
      {"the theme switched, then the focus lost on the main screen", {"theme light", "focus 0"}, "isDarkTheme"},
      {"the theme switched, then a pause notice", {"theme light", "pause 1"}, "isDarkTheme"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshStart();
    for (const std::string& step : c.steps) Ok(d, step);
    KillAndResume();
    EXPECT_EQ(PrefValue(d, c.key), 1);
  }
}

TEST_F(DataSafety, ABestScoreIsWrittenInTheFrameItRisesAndIdleFramesWriteNothing) {
  const std::int64_t before = Ok(d, "dump")["store"]["writes"].get<std::int64_t>();
  Ok(d, "wait 2");
  EXPECT_EQ(Ok(d, "dump")["store"]["writes"], before);  // the main screen at rest writes nothing

  OpenGame();
  Place("1 4 4");
  // One transaction per frame at most, and the rise is on the disk at the end of its frame.
  std::int64_t writes = Ok(d, "dump")["store"]["writes"].get<std::int64_t>();
  int best = 0;
  for (int frame = 0; frame < 60 && best == 0; ++frame) {
    Ok(d, "frames 1");
    const json dump = Ok(d, "dump");
    EXPECT_LE(dump["store"]["writes"].get<std::int64_t>(), writes + 1);
    EXPECT_FALSE(dump["store"]["pending"].get<bool>());
    writes = dump["store"]["writes"].get<std::int64_t>();
    best = dump["play"]["BestScore"].get<int>();
  }
  ASSERT_GT(best, 0);
  KillAndResume();
  EXPECT_EQ(PrefValue(d, "bestscore_classic"), best);
}

TEST_F(DataSafety, AGameGivenUpIsGoneFromTheDiskByTheEndOfThatFrame) {
  OpenGame();
  Place("1 4 4");
  Ok(d, "wait 1");
  ASSERT_TRUE(PrefValue(d, "GameData").is_string());
  Ok(d, "key back");
  Ok(d, "wait 0.6");
  Ok(d, "click OnOkButtonPressed");
  const json dump = KillAndResume();
  EXPECT_EQ(Screens(dump), Names{"MainScreen"});
  EXPECT_TRUE(PrefValue(d, "GameData").is_null());
}

TEST_F(DataSafety, EverySettledMoveIsStoredSoAKillLosesNothingOfIt) {
  struct Case {
    const char* name;
    std::vector<std::string> moves;
  };
  const std::vector<Case> cases = {
      {"a placement", {"place 1 4 4"}},
      {"a discard", {"place 1 4 4", "wait 1", "discard 2"}},
      {"an undo", {"place 1 4 4", "wait 1", "place 2 0 0", "wait 1", "click OnUndoButtonPressed"}},
      {"a resumed game, killed again before a move", {"place 1 4 4", "wait 1", "kill", "start", "wait 0.5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshStart();
    OpenGame();
    for (const std::string& m : c.moves) {
      const json answer = Ok(d, m);
      if (answer.contains("accepted")) {
        EXPECT_TRUE(answer["accepted"].get<bool>()) << m;
      }
    }
    Ok(d, "frames 1");
    const json before = Ok(d, "dump");
    ASSERT_FALSE(FilledCells(before).empty());
    const json after = KillAndResume();
    EXPECT_EQ(Screens(after), Names{"GamePlay"});
    EXPECT_EQ(FilledCells(after), FilledCells(before));
    EXPECT_EQ(after["play"]["Score"], before["play"]["Score"]);
    EXPECT_EQ(after["trash"], before["trash"]);
    EXPECT_EQ(after["tray"], before["tray"]);
  }
}

// A settled move stores the very document the game holds (written once for the undo snapshot and
// the store when nothing differs, again when the store's own values change it), in every mode.
TEST_F(DataSafety, TheStoredGameIsTheLiveDocumentAfterEveryMove) {
  for (const char* mode : {"classic", "timer", "bomb"}) {
    SCOPED_TRACE(mode);
    FreshStart();
    Ok(d, std::string("play ") + mode);
    Ok(d, "wait 1.5");
    int settled = 0;
    for (const char* move : {"place 1 4 4", "discard 2", "place 3 0 0", "place 1 8 0", "place 2 0 7"}) {
      SCOPED_TRACE(move);
      const json answer = Ok(d, move);
      if (answer.contains("accepted") && !answer["accepted"].get<bool>()) continue;
      Ok(d, "wait 1");
      const json dump = Ok(d, "dump");
      ASSERT_TRUE(PrefValue(d, "GameData").is_string());
      EXPECT_EQ(PrefValue(d, "GameData").get<std::string>(), dump["document"].get<std::string>());
      EXPECT_EQ(PrefValue(d, "lastMoveData"), dump["lastMoveData"]);
      ++settled;
    }
    EXPECT_GE(settled, 3);
  }
}

TEST_F(DataSafety, UndoIsUnavailableWhileAPlacementRunsAndTakesBackTheWholeMoveAfter) {
  OpenGame();
  Place("2 5 5");
  Ok(d, "wait 1");
  const json settled = Ok(d, "dump");
  ASSERT_TRUE(settled["play"]["undoAvailable"].get<bool>());
  OneCellFromALine();
  const int before = Ok(d, "dump")["play"]["Score"].get<int>();

  Place("1 0 9");
  json dump = Ok(d, "dump");
  ASSERT_TRUE(dump["play"]["placementRunning"].get<bool>());
  EXPECT_TRUE(dump["play"]["undoVisible"].get<bool>());  // shown, but as unavailable
  EXPECT_FALSE(dump["play"]["undoAvailable"].get<bool>());
  EXPECT_FALSE(d.Run("click OnUndoButtonPressed")["ok"].get<bool>());
  play->OnUndoButtonPressed();  // a press that reaches the handler anyway changes nothing
  Ok(d, "frames 1");
  EXPECT_TRUE(Ok(d, "dump")["play"]["placementRunning"].get<bool>());

  Ok(d, "wait 0.5");
  dump = Ok(d, "dump");
  EXPECT_FALSE(dump["play"]["placementRunning"].get<bool>());
  EXPECT_TRUE(dump["play"]["undoAvailable"].get<bool>());
  EXPECT_EQ(dump["play"]["Score"], before + 10 + 100);  // the cell and the line, once
  Ok(d, "click OnUndoButtonPressed");
  Ok(d, "frames 1");
  dump = Ok(d, "dump");
  EXPECT_EQ(dump["play"]["Score"], before);
  EXPECT_EQ(FilledCells(dump), FilledCells(settled));  // the board of the last board save
}

TEST_F(DataSafety, SentAwayDuringAPlacementTheMoveIsFinishedAndStoredWhole) {
  for (const char* notice : {"focus 0", "pause 1"}) {
    SCOPED_TRACE(notice);
    FreshStart();
    OpenGame();
    Place("2 5 5");
    Ok(d, "wait 1");
    OneCellFromALine();
    const json before = Ok(d, "dump");
    Place("1 0 9");
    ASSERT_TRUE(Ok(d, "dump")["play"]["placementRunning"].get<bool>());

    Ok(d, notice);
    const json sent = Ok(d, "dump");
    EXPECT_FALSE(sent["play"]["placementRunning"].get<bool>());
    EXPECT_EQ(sent["play"]["Score"], before["play"]["Score"].get<int>() + 10 + 100);
    EXPECT_EQ(sent["play"]["BestScore"], sent["play"]["Score"]);
    for (const auto& [row, col] : FilledCells(sent)) EXPECT_NE(row, 0) << "row 0 is cleared";
    EXPECT_FALSE(sent["tray"][0]["piece"].is_null());  // the tray refilled
    EXPECT_FALSE(sent["store"]["pending"].get<bool>());
    EXPECT_EQ(PrefValue(d, "GameData"), sent["document"]);

    const json resumed = KillAndResume();
    EXPECT_EQ(resumed["play"]["Score"], sent["play"]["Score"]);
    EXPECT_EQ(FilledCells(resumed), FilledCells(sent));
    EXPECT_EQ(PrefValue(d, "bestscore_classic"), sent["play"]["Score"]);
  }
}

// The real driver program: its end (exit or the end of its input) ends a running app in order;
// only kill loses what was not written yet.
TEST(ScenarioDriverEnd, ExitAndTheEndOfInputEndTheAppInOrderAndUserDataKeepsTheStore) {
  struct Case {
    const char* name;
    const char* args;  // besides the store's
    const char* end;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"exit", "", "exit\n", true},
      {"the end of the input", "", "", true},
      {"kill, then exit", "", "kill\nexit\n", false},
      {"the user's data folder, then the end of the input", "--user-data", "", true},
  };
  const auto root = std::filesystem::path(::testing::TempDir()) / ("tessera-end-" + std::to_string(::getpid()));
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto dir = root / std::to_string(++n);
    std::filesystem::create_directories(dir);
    const bool user = std::string(c.args) == "--user-data";
    // The user's data folder is $XDG_DATA_HOME/tessera; here it points into the test's folder.
    const std::string env = "XDG_DATA_HOME=" + dir.string() + " ";
    const std::string store = user ? std::string(c.args) : "--data-dir " + dir.string();
    auto run = [&](const std::string& script) {
      std::ofstream(dir / "run.txt") << script;
      const std::string cmd = env + TESSERA_DRIVER_PATH + " --script " + (dir / "run.txt").string() + " " + store;
      std::string out;
      if (FILE* pipe = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (std::fgets(buf, sizeof buf, pipe)) out = buf;  // the last answer
        EXPECT_EQ(::pclose(pipe), 0);
      }
      return out;
    };
    // The theme is switched between frames: only an orderly end writes it.
    run(std::string("start\nwait 0.5\ntheme light\n") + c.end);
    EXPECT_TRUE(std::filesystem::exists(dir / (user ? "tessera/tessera.db" : "tessera.db")));
    const std::string last = run("pref-get isDarkTheme\n");
    ASSERT_FALSE(last.empty());
    const json answer = json::parse(last);
    if (c.kept)
      EXPECT_EQ(answer["value"], 1);
    else
      EXPECT_TRUE(answer["value"].is_null());
  }
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

}  // namespace
