// The timer mode through the driver, on the exact 1/60 s clock: a linear countdown from a full
// bar, 5 s for each cleared line, the time-out, the clock standing still behind an ending and
// while any pause reason holds, and the new game's full bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/driver/Driver.h"
#include "engine/core/Log.h"
#include "game/gameplay/GamePlay.h"
#include "tests/support/DriverSteps.h"
#include "tests/support/PlaySetup.h"

using nlohmann::json;
using Tessera::Driver;
using Tessera::Testing::Names;
using Tessera::Testing::Ok;
using Tessera::Testing::Screens;
using Tessera::Testing::WaitForGameOverScreen;
using namespace Zorvik::Plenthor;

namespace {

class TimerMode : public ::testing::Test {
protected:
  void SetUp() override {
    Engine::Log::SetEcho(false);
    Ok(d, "seed 7");
    Ok(d, "pref-set Timer_playedBefore int 1");
    Ok(d, "start");
    Ok(d, "wait 0.5");
    Ok(d, "play timer");
    Ok(d, "frames 1");  // the screen starts: the countdown is set, and runs from the next frame
  }

  // A new run on a fresh store, as SetUp leaves it.
  void Restart() {
    Ok(d, "kill");
    Ok(d, "pref-clear");
    SetUp();
  }

  json Timer() { return Ok(d, "dump")["timer"]; }
  double Left() { return Timer()["left"].get<double>(); }

  // A row and a column full but for the cell they share, and a single cell in the hand.
  void CrossMissingItsCentre(int row, int column) {
    Tessera::Testing::FillCells([&](int r, int c) { return (r == row) != (c == column); });
    Tessera::Testing::Hand({"Single", "Single", "Single"});
    Ok(d, "frames 1");
  }

  Driver d{Driver::Options{}};
};

TEST_F(TimerMode, AFreshGameDrainsAFullGreenBarLinearlyTurnsRedAt150AndEndsAfter120Seconds) {
  json t = Timer();
  EXPECT_TRUE(t["shown"].get<bool>());
  EXPECT_EQ(t["value"], 120);
  EXPECT_EQ(t["total"], 120);
  EXPECT_EQ(t["width"], 555);
  EXPECT_EQ(t["colour"], "green");
  EXPECT_EQ(t["text"], "2:00");
  EXPECT_TRUE(t["running"].get<bool>());
  EXPECT_TRUE(t["pauseReasons"].empty());

  // Half the time gone: half the bar and half the seconds, not an eased fraction of them.
  Ok(d, "wait 60");
  t = Timer();
  EXPECT_NEAR(t["left"].get<double>(), 60, 1e-3);
  EXPECT_NEAR(t["width"].get<double>(), 277.5, 0.01);
  EXPECT_EQ(t["value"], 60);
  EXPECT_EQ(t["text"], "1:00");

  // 150 units are 150 / 555 of 120 s: 32.43 s left, 87.57 s in.
  Ok(d, "wait 27.55");
  EXPECT_EQ(Timer()["colour"], "green");
  Ok(d, "wait 0.05");
  t = Timer();
  EXPECT_EQ(t["colour"], "red");
  EXPECT_LE(t["width"].get<double>(), 150);

  // The last frame before the end still has a second on the label; the next ends the game.
  Ok(d, "frames " + std::to_string(7199 - 60 * 60 - 60 * 276 / 10));
  t = Timer();
  EXPECT_NEAR(t["left"].get<double>(), 1.0 / 60, 1e-3);
  EXPECT_EQ(t["value"], 1);
  EXPECT_FALSE(Ok(d, "dump")["play"]["gameEnding"].get<bool>());
  Ok(d, "frames 1");
  const json dump = Ok(d, "dump");
  EXPECT_TRUE(dump["play"]["gameEnding"].get<bool>());
  EXPECT_EQ(dump["announcement"]["text"], "Time is up");
  EXPECT_EQ(dump["timer"]["width"], 0);
  EXPECT_EQ(dump["timer"]["value"], 0);
  EXPECT_FALSE(dump["timer"]["running"].get<bool>());
  ASSERT_FALSE(WaitForGameOverScreen(d).empty());
  EXPECT_EQ(Ok(d, "dump")["gameOver"]["reason"], "Time is up");
}

TEST_F(TimerMode, TwoLinesAtOnceAddTenSecondsToWhatIsLeftNeverAboveTheFullTime) {
  for (const char* wait : {"wait 30", "wait 2"}) {
    SCOPED_TRACE(wait);
    Restart();
    CrossMissingItsCentre(4, 6);
    Ok(d, wait);
    json dump = Ok(d, "dump");
    const double before = dump["timer"]["left"].get<double>(), t0 = dump["time"].get<double>();
    const json placed = Ok(d, "place 1 4 6");
    ASSERT_TRUE(placed["accepted"].get<bool>()) << placed.dump();
    dump = Ok(d, "dump");
    // The drag's frames count down; the drop's frame adds the bonus and starts the countdown
    // again from there, counting from the next frame.
    const double dragged = dump["time"].get<double>() - t0 - 1.0 / 60;
    EXPECT_NEAR(dump["timer"]["left"].get<double>(), std::min(120.0, before - dragged + 10), 1e-3);
    EXPECT_TRUE(dump["timer"]["running"].get<bool>());
  }
}

TEST_F(TimerMode, TheBarStandsStillWhileAReasonHoldsAndRunsOnWhenItEndsWhateverEndedIt) {
  struct Case {
    const char* what;
    const char* begin;
    const char* end;
    const char* reason;
  };
  const Case cases[] = {
      {"quit dialog, closed", "key back", "click OnCloseButtonPressed", "quitConfirmation"},
      {"quit dialog, back", "key back", "key back", "quitConfirmation"},
      {"focus lost", "focus 0", "focus 1", "noFocus"},
      {"app paused", "pause 1", "pause 0", "appPaused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    Ok(d, "wait 5");
    Ok(d, c.begin);
    json t = Timer();
    EXPECT_EQ(t["pauseReasons"], json::array({c.reason}));
    EXPECT_FALSE(t["running"].get<bool>());
    EXPECT_TRUE(t["paused"].get<bool>());
    const double held = t["left"].get<double>();
    Ok(d, "wait 10");
    EXPECT_EQ(Left(), held);
    Ok(d, c.end);
    t = Timer();
    EXPECT_TRUE(t["pauseReasons"].empty());
    EXPECT_TRUE(t["running"].get<bool>());
    Ok(d, "wait 1");
    EXPECT_NEAR(Left(), held - 1, 0.05);  // on from where it stood
  }
}

TEST_F(TimerMode, ThePlayRunsAgainOnlyWhenTheLastReasonEnds) {
  Ok(d, "key back");  // the quit dialog
  Ok(d, "focus 0");
  EXPECT_EQ(Timer()["pauseReasons"], json::array({"quitConfirmation", "noFocus"}));
  const double held = Left();
  Ok(d, "focus 1");
  Ok(d, "wait 3");
  EXPECT_EQ(Left(), held);
  EXPECT_EQ(Timer()["pauseReasons"], json::array({"quitConfirmation"}));
  Ok(d, "click OnCloseButtonPressed");
  EXPECT_TRUE(Timer()["running"].get<bool>());
}

TEST_F(TimerMode, BehindTheGameOverScreenTheBarIsFullAndStillUntilRetryStartsIt) {
  Ok(d, "wait 120");
  ASSERT_TRUE(Ok(d, "dump")["play"]["gameEnding"].get<bool>());
  ASSERT_FALSE(WaitForGameOverScreen(d).empty());
  json t = Timer();
  EXPECT_EQ(t["width"], 555);
  EXPECT_EQ(t["value"], 120);
  EXPECT_FALSE(t["running"].get<bool>());

  // Left for longer than a full bar: still one game-over screen over its game, and no second
  // ending, not even one that was ignored.
  Ok(d, "wait 200");
  const json dump = Ok(d, "dump");
  EXPECT_EQ(Screens(dump), (Names{"GamePlay", "GameOver"}));
  EXPECT_EQ(dump["timer"]["width"], 555);
  for (const auto& line : dump["log"]) EXPECT_EQ(line["text"].get<std::string>().find("GamePlay: game"), std::string::npos) << line;

  // A new game counts down from a full bar.
  Ok(d, "click OnRetryButtonPressed");
  t = Timer();
  EXPECT_EQ(t["width"], 555);
  EXPECT_EQ(t["colour"], "green");
  EXPECT_TRUE(t["running"].get<bool>());
  EXPECT_FALSE(Ok(d, "dump")["play"]["gameEnding"].get<bool>());
  Ok(d, "wait 1");
  EXPECT_NEAR(Left(), 119, 0.05);
}

TEST_F(TimerMode, AGameStoredLateResumesWithTheTimeItHadLeftAndEndsWhenThatRunsOut) {
  Tessera::Testing::Hand({"Single", "Single", "Single"});
  Ok(d, "frames 1");
  ASSERT_TRUE(Ok(d, "place 1 0 0")["accepted"].get<bool>());  // a game that has scored is stored
  Ok(d, "wait 90");
  const double left = Left();
  ASSERT_GT(left, 29);
  ASSERT_LT(left, 30);
  Ok(d, "focus 0");
  Ok(d, "kill");
  Ok(d, "start");
  Ok(d, "wait 1");
  json dump = Ok(d, "dump");
  ASSERT_EQ(Screens(dump), Names{"GamePlay"});
  EXPECT_EQ(dump["mode"], "timer");
  EXPECT_NEAR(dump["timer"]["left"].get<double>(), 30, 1.0);  // the whole second it had begun
  EXPECT_TRUE(dump["timer"]["running"].get<bool>());
  Ok(d, "wait 28");
  EXPECT_FALSE(Ok(d, "dump")["play"]["gameEnding"].get<bool>());
  Ok(d, "wait 2");
  dump = Ok(d, "dump");
  EXPECT_TRUE(dump["play"]["gameEnding"].get<bool>());
  EXPECT_EQ(dump["announcement"]["text"], "Time is up");
}

TEST_F(TimerMode, AStoredTimeOutsideTheBarIsClampedWithALogLine) {
  struct Case {
    int stored;
    double left;
  };
  for (const Case c : {Case{500, 120}, Case{-3, 0}}) {
    SCOPED_TRACE(c.stored);
    Restart();
    GamePlay::instance->RestartTimer(c.stored);
    const json dump = Ok(d, "dump");
    EXPECT_EQ(dump["timer"]["left"], c.left);
    bool logged = false;
    for (const auto& line : dump["log"]) logged = logged || (line["level"] == "error" && line["text"].get<std::string>().find("clamped") != std::string::npos);
    EXPECT_TRUE(logged);
    Ok(d, "frames 1");
    EXPECT_EQ(Ok(d, "dump")["play"]["gameEnding"].get<bool>(), c.left == 0);  // no time left: the time-out at once
  }
}

}  // namespace
