// The end of a game through the driver: a board with only isolated holes, a hand with one single
// cell, and the drop that leaves nothing else to place. Then the announcement, the game-over
// screen 2.4 s later, and the ways out of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/driver/Driver.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Camera.h"
#include "game/board/BlockManager.h"
#include "game/board/BlockTrayManager.h"
#include "game/gameplay/GamePlay.h"
#include "game/savegame/GameDataManager.h"
#include "game/screens/GameController.h"
#include "tests/support/DriverSteps.h"
#include "tests/support/PlaySetup.h"

using nlohmann::json;
using Tessera::Driver;
using Tessera::Testing::Clips;
using Tessera::Testing::FillAllButIsolatedHoles;
using Tessera::Testing::Hand;
using Tessera::Testing::WaitForGameOverScreen;
using Tessera::Testing::Names;
using Tessera::Testing::Ok;
using Tessera::Testing::Screens;
using namespace Zorvik::Plenthor;

namespace {

class GameOverFlow : public ::testing::Test {
protected:
  void SetUp() override {
    // The game-over screen's own flow, without house ads: the interstitial over it is AdsTest's.
    Tessera::Testing::OpenClassicPlay(d);
    play = GamePlay::instance.Get();
    ASSERT_NE(play, nullptr);
    // The hand is not refilled one by one, so it stays as each test leaves it.
    play->upcomingBlockFillMode = UpcomingBlockFillMode::AddNewOnAllEmpty;
  }

  // The last drop: a single cell into the hole at (0, 0), leaving two pieces that fit nowhere.
  // Returns the time of the frame the game ended in.
  double EndTheGame() {
    FillAllButIsolatedHoles();
    Hand({"Single", "Square3", "Line5H"});
    Ok(d, "frames 1");
    const json placed = Ok(d, "place 1 0 0");
    EXPECT_TRUE(placed["accepted"].get<bool>()) << placed.dump();
    for (int i = 0; i < 60 && !play->IsGameEnding(); ++i) Ok(d, "frames 1");
    EXPECT_TRUE(play->IsGameEnding());
    return Ok(d, "dump")["time"].get<double>();
  }

  Driver d{Driver::Options{}};
  GamePlay* play = nullptr;
};

}  // namespace

TEST_F(GameOverFlow, TheReasonIsAnnouncedAndTheScreenOpens24SecondsLaterWithTheResult) {
  const double ended = EndTheGame();
  json dump = Ok(d, "dump");
  EXPECT_EQ(dump["announcement"]["text"], "No more space");
  EXPECT_EQ(Screens(dump), Names{"GamePlay"});
  Ok(d, "wait 1.0");
  EXPECT_NEAR(Ok(d, "dump")["announcement"]["scale"].get<double>(), 1.0, 0.01);  // grown within 0.7 s

  dump = WaitForGameOverScreen(d);
  EXPECT_NEAR(dump["time"].get<double>() - ended, 2.4, 1.0 / 60 + 1e-6);
  EXPECT_EQ(Screens(dump), (Names{"GamePlay", "GameOver"}));
  const int score = play->Score;
  EXPECT_GT(score, 0);
  EXPECT_EQ(dump["gameOver"]["score"], std::to_string(score));
  // The play screen's words for it, from the localization table.
  EXPECT_EQ(dump["gameOver"]["best"], "Best " + std::to_string(play->BestScore));
  EXPECT_EQ(dump["gameOver"]["reason"], "No more space");
  EXPECT_EQ(dump["gameOver"]["mode"], "classic");
  EXPECT_EQ(Clips(dump), Names{"gameover"});
  // The card shrinks away behind the screen.
  Ok(d, "wait 1.0");
  EXPECT_LT(Ok(d, "dump")["announcement"]["scale"].get<double>(), 0.01);
}

TEST_F(GameOverFlow, AFinishedGameIsNeverResumed) {
  Ok(d, "focus 0");  // an earlier interruption stored the game
  Ok(d, "focus 1");
  ASSERT_TRUE(Ok(d, "pref-get GameData")["value"].is_string());
  EndTheGame();
  WaitForGameOverScreen(d);
  EXPECT_TRUE(Ok(d, "pref-get GameData")["value"].is_null());
  EXPECT_TRUE(Ok(d, "pref-get lastMoveData")["value"].is_null());
  Ok(d, "quit");
  Ok(d, "start");
  Ok(d, "wait 0.5");
  EXPECT_EQ(Screens(Ok(d, "dump")), Names{"MainScreen"});
}

TEST_F(GameOverFlow, LosingFocusDuringTheAnnouncementStoresNothing) {
  Ok(d, "focus 0");
  Ok(d, "focus 1");
  EndTheGame();
  Ok(d, "wait 1.0");
  Ok(d, "focus 0");
  EXPECT_TRUE(Ok(d, "pref-get GameData")["value"].is_null());
  Ok(d, "kill");
  Ok(d, "start");
  Ok(d, "wait 0.5");
  EXPECT_EQ(Screens(Ok(d, "dump")), Names{"MainScreen"});
}

TEST_F(GameOverFlow, HomeCloseAndBackLeaveOnlyANewMainScreen) {
  for (const std::string how : {"click OnHomeButtonPressed", "click OnCloseButtonPressed", "key back"}) {
    SCOPED_TRACE(how);
    play = GamePlay::instance.Get();
    ASSERT_NE(play, nullptr);
    play->upcomingBlockFillMode = UpcomingBlockFillMode::AddNewOnAllEmpty;
    EndTheGame();
    WaitForGameOverScreen(d);
    Ok(d, "wait 0.6");
    Ok(d, how);
    Ok(d, "frames 1");
    json dump = Ok(d, "dump");
    EXPECT_EQ(Screens(dump), Names{"MainScreen"});
    EXPECT_TRUE(dump["play"].is_null());
    Ok(d, "wait 0.6");  // the game-over screen's slide-out is over
    dump = Ok(d, "dump");
    EXPECT_EQ(Screens(dump), Names{"MainScreen"});
    EXPECT_TRUE(dump["gameOver"].is_null());
    Ok(d, "play classic");
    Ok(d, "wait 1.5");
  }
}

TEST_F(GameOverFlow, RetryStartsOneNewGameOnTheSamePlayScreen) {
  EndTheGame();
  WaitForGameOverScreen(d);
  Ok(d, "wait 0.6");
  const GamePlay* before = play;
  Ok(d, "dump");
  Ok(d, "click OnRetryButtonPressed");
  // A second tap on the screen sliding out is refused by the gate: one click, one new game.
  d.Run("click OnRetryButtonPressed");
  EXPECT_EQ(Clips(Ok(d, "dump")), Names{"click"});
  Ok(d, "wait 0.6");
  json dump = Ok(d, "dump");
  EXPECT_EQ(Screens(dump), Names{"GamePlay"});
  EXPECT_EQ(GamePlay::instance.Get(), before);
  EXPECT_EQ(dump["play"]["Score"], 0);
  EXPECT_EQ(dump["play"]["gameEnding"], false);
  for (const auto& cell : dump["board"]["cells"]) EXPECT_FALSE(cell["filled"].get<bool>());
  for (const auto& slot : dump["tray"]) EXPECT_FALSE(slot["piece"].is_null());

  // The snapshots went with the finished game: undoing the first move of the new one empties the
  // board and the score, and leaves the tray as it is.
  ASSERT_TRUE(Ok(d, "place 1 4 4")["accepted"].get<bool>());
  Ok(d, "wait 1.0");
  const json hand = Ok(d, "dump")["tray"];
  Ok(d, "click OnUndoButtonPressed");
  dump = Ok(d, "dump");
  for (const auto& cell : dump["board"]["cells"]) EXPECT_FALSE(cell["filled"].get<bool>());
  EXPECT_EQ(dump["play"]["Score"], 0);
  EXPECT_EQ(dump["tray"], hand);

  // The new game can end again.
  EndTheGame();
  WaitForGameOverScreen(d);
  EXPECT_EQ(Screens(Ok(d, "dump")), (Names{"GamePlay", "GameOver"}));
}

TEST_F(GameOverFlow, ASecondEndingOfTheSameGameIsIgnored) {
  EndTheGame();
  play->EndGame("A bomb went off");
  Names clips = Clips(WaitForGameOverScreen(d));
  Ok(d, "wait 3.0");
  const json dump = Ok(d, "dump");
  EXPECT_EQ(Screens(dump), (Names{"GamePlay", "GameOver"}));
  EXPECT_EQ(dump["gameOver"]["reason"], "No more space");
  for (const std::string& clip : Clips(dump)) clips.push_back(clip);
  EXPECT_EQ(std::count(clips.begin(), clips.end(), "gameover"), 1);
}

TEST_F(GameOverFlow, ADialogOpenedDuringTheAnnouncementIsClosedForTheGameOverScreen) {
  EndTheGame();
  Ok(d, "wait 0.6");
  Ok(d, "key back");
  EXPECT_EQ(Screens(Ok(d, "dump")), (Names{"GamePlay", "Quit-Confirm-Play"}));
  WaitForGameOverScreen(d);
  EXPECT_EQ(Screens(Ok(d, "dump")), (Names{"GamePlay", "GameOver"}));
  Ok(d, "wait 0.6");
  Ok(d, "key back");
  Ok(d, "wait 0.6");
  EXPECT_EQ(Screens(Ok(d, "dump")), Names{"MainScreen"});
}

TEST_F(GameOverFlow, TheTestFindsAFitInAnySlotAndNeverTakesTheDraggedPiece) {
  FillAllButIsolatedHoles();
  struct Case {
    Names hand;
    bool ends;
  };
  const Case cases[] = {
      {{"Square3", "Line5H", "Single"}, false},  // only the third fits: the first two are tried everywhere
      {{"", "", ""}, false},                      // nothing to test
      {{"Square3", "", "Line5V"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hand[0] + "," + c.hand[1] + "," + c.hand[2]);
    Hand(c.hand);
    play->CheckForRestObjectPlacing();
    EXPECT_EQ(play->IsGameEnding(), c.ends);
    play->OnNewGame();
  }

  // A piece held by the player stays held while the tray is tested.
  Hand({"Square3", "Line5H", "Single"});
  Ok(d, "frames 1");
  const BlockTrayManager* tray = BlockTrayManager::instance.Get();
  Engine::Object* held = tray->PieceIn(2);
  const Engine::Camera* cam = Engine::Camera::Main();
  ASSERT_NE(cam, nullptr);
  const Engine::Vec2 at = cam->WorldToScreenPoint(tray->Slot(2)->WorldPosition()).XY();
  Ok(d, "press " + std::to_string(at.x) + " " + std::to_string(1920 - at.y));
  ASSERT_EQ(play->SelectedObject(), held);
  play->CheckForRestObjectPlacing();
  EXPECT_EQ(play->SelectedObject(), held);
  EXPECT_FALSE(play->IsGameEnding());
}

TEST_F(GameOverFlow, ADiscardNeverEndsTheGame) {
  FillAllButIsolatedHoles();
  Hand({"Square3", "Line5H", "Line5V"});
  Ok(d, "frames 1");
  EXPECT_TRUE(Ok(d, "discard 1")["accepted"].get<bool>());
  Ok(d, "wait 3.0");
  const json dump = Ok(d, "dump");
  EXPECT_EQ(Screens(dump), Names{"GamePlay"});
  EXPECT_EQ(dump["play"]["gameEnding"], false);
}

TEST_F(GameOverFlow, AfterARetryUndoIsHiddenUntilAMoveAndNeverBringsBackAMoveTakenBack) {
  EndTheGame();
  WaitForGameOverScreen(d);
  Ok(d, "wait 0.6");
  Ok(d, "click OnRetryButtonPressed");
  Ok(d, "wait 1.5");
  auto filled = [](const json& dump) {
    int n = 0;
    for (const auto& cell : dump["board"]["cells"]) n += cell["filled"].get<bool>() ? 1 : 0;
    return n;
  };
  json dump = Ok(d, "dump");
  EXPECT_FALSE(dump["play"]["undoVisible"].get<bool>());  // nothing to take back in a new game
  EXPECT_FALSE(d.Run("click OnUndoButtonPressed")["ok"].get<bool>());

  ASSERT_TRUE(Ok(d, "place 1 4 4")["accepted"].get<bool>());
  Ok(d, "wait 1");
  EXPECT_TRUE(Ok(d, "dump")["play"]["undoVisible"].get<bool>());
  Ok(d, "click OnUndoButtonPressed");
  Ok(d, "frames 1");
  EXPECT_EQ(filled(Ok(d, "dump")), 0);

  // The second move's undo comes back to the board the first undo left, not to the first move.
  ASSERT_TRUE(Ok(d, "place 2 0 0")["accepted"].get<bool>());
  Ok(d, "wait 1");
  Ok(d, "click OnUndoButtonPressed");
  Ok(d, "frames 1");
  dump = Ok(d, "dump");
  EXPECT_EQ(filled(dump), 0);
  EXPECT_EQ(dump["play"]["Score"], 0);
}

TEST_F(GameOverFlow, ARestartOneSecondIntoTheAnnouncementStopsItAndNoGameOverScreenFollows) {
  EndTheGame();
  Ok(d, "click OnMenuButtonPressed");
  Ok(d, "wait 1.0");
  json dump = Ok(d, "dump");
  EXPECT_EQ(Screens(dump), (Names{"GamePlay", "Settings-Screen-GamePlay"}));
  EXPECT_GT(dump["announcement"]["scale"].get<double>(), 0.5);
  Ok(d, "click OnRestartButtonPressed");
  dump = Ok(d, "dump");
  EXPECT_FALSE(dump["play"]["gameEnding"].get<bool>());
  EXPECT_EQ(dump["announcement"]["scale"], 0.0);  // the card hidden with it
  EXPECT_EQ(dump["play"]["Score"], 0);

  Ok(d, "wait 3.0");
  dump = Ok(d, "dump");
  EXPECT_EQ(Screens(dump), Names{"GamePlay"});
  EXPECT_TRUE(dump["gameOver"].is_null());
  const Names clips = Clips(dump);
  EXPECT_EQ(std::count(clips.begin(), clips.end(), "gameover"), 0);
  // The new game can end again, once.
  EndTheGame();
  EXPECT_EQ(Screens(WaitForGameOverScreen(d)), (Names{"GamePlay", "GameOver"}));
}
