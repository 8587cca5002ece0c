// The classic tutorial and the introduction screens, played through the driver as a first-time
// player would: the buttons by their handler names, the pieces through the pointer path, the
// state read from the dump.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/driver/Driver.h"
#include "game/gameplay/GamePlay.h"
#include "tests/support/DriverSteps.h"

using nlohmann::json;
using Tessera::Driver;
using Tessera::Testing::Names;
using Tessera::Testing::Ok;
using Tessera::Testing::Screens;

namespace {

// A fresh app on its main screen, the first classic start pressed: its introduction is open.
void OpenClassicIntroduction(Driver& d) {
  Ok(d, "seed 17");
  Ok(d, "start");
  Ok(d, "frames 1");
  Ok(d, "click OnPlayClassicButtonPressed");
  ASSERT_EQ(Screens(Ok(d, "dump")), (Names{"MainScreen", "Classic_HelpIntro"}));
  Ok(d, "wait 0.6");
}

// On through the confirmation to the tutorial's first frame.
void OpenTutorial(Driver& d) {
  OpenClassicIntroduction(d);
  Ok(d, "click OnOkClick");
  Ok(d, "wait 0.6");
  Ok(d, "click OnTutorialClick");
  Ok(d, "frames 1");
}

// Places the piece of `slot` with its anchor on (row, col); whether the piece was taken.
json Place(Driver& d, int slot, int row, int col) {
  return Ok(d, "place " + std::to_string(slot) + " " + std::to_string(row) + " " + std::to_string(col));
}

int FilledCells(const json& dump) {
  int filled = 0;
  for (const auto& cell : dump["board"]["cells"]) filled += cell["filled"].get<bool>() ? 1 : 0;
  return filled;
}

int PiecesInTray(const json& dump) {
  int pieces = 0;
  for (const auto& slot : dump["tray"]) pieces += slot["piece"].is_null() ? 0 : 1;
  return pieces;
}

std::vector<std::vector<int>> Line(bool row) {
  std::vector<std::vector<int>> cells;
  for (int i = 0; i < 10; ++i) cells.push_back(row ? std::vector<int>{2, i} : std::vector<int>{i, 2});
  return cells;
}

// A normal classic game: a placement refills the tray and can be taken back.
void ExpectANormalGameThatRefills(Driver& d) {
  json dump = Ok(d, "dump");
  ASSERT_EQ(Screens(dump), Names{"GamePlay"});
  EXPECT_EQ(dump["isHelpRunning"], 0);
  EXPECT_TRUE(dump["tutorial"].is_null());
  EXPECT_EQ(FilledCells(dump), 0);
  EXPECT_FALSE(dump["play"]["undoVisible"]);
  EXPECT_EQ(dump["lastMoveData"], "");
  Ok(d, "wait 1");
  ASSERT_TRUE(Place(d, 1, 0, 0)["accepted"]);
  Ok(d, "wait 1");
  dump = Ok(d, "dump");
  EXPECT_EQ(PiecesInTray(dump), 3);
  EXPECT_GT(FilledCells(dump), 0);
  EXPECT_TRUE(dump["play"]["undoVisible"]);
  // The step back is to this game's empty board, not to the tutorial's.
  Ok(d, "click OnUndoButtonPressed");
  EXPECT_EQ(FilledCells(Ok(d, "dump")), 0);
}

}  // namespace

TEST(ScenarioTutorial, TheWholeTutorialLeadsToItsLastScreenAndOnIntoANormalGame) {
  Driver d{Driver::Options{}};
  OpenTutorial(d);
  json dump = Ok(d, "dump");
  ASSERT_EQ(Screens(dump), Names{"GamePlay_help"});
  EXPECT_EQ(dump["isHelpRunning"], 1);
  ASSERT_FALSE(dump["tutorial"].is_null());
  EXPECT_TRUE(dump["tutorial"]["running"]);
  EXPECT_EQ(dump["tutorial"]["phase"], "first move");
  EXPECT_EQ(dump["tutorial"]["selectableSlots"], json::array({1}));
  EXPECT_EQ(dump["tutorial"]["texts"], json::array({"TxtHelp01"}));
  EXPECT_EQ(PiecesInTray(dump), 3);
  EXPECT_FALSE(dump["play"]["undoVisible"]);

  // The row is lit once the board is laid out; the first piece completes it.
  Ok(d, "wait 1.2");
  dump = Ok(d, "dump");
  EXPECT_EQ(dump["tutorial"]["litCells"], json(Line(true)));
  EXPECT_TRUE(dump["tutorial"]["hand"]["shown"]);
  ASSERT_TRUE(Place(d, 1, 2, 1)["accepted"]);
  dump = Ok(d, "dump");
  EXPECT_FALSE(dump["tutorial"]["hand"]["shown"]);  // the drag took it away
  EXPECT_EQ(dump["tutorial"]["phase"], "second move");
  EXPECT_EQ(dump["tutorial"]["texts"], json::array({"TxtHelp02", "TxtHelp03"}));

  // A second later the column is lit and only the third piece can be taken.
  Ok(d, "wait 1.3");
  dump = Ok(d, "dump");
  EXPECT_EQ(dump["tutorial"]["litCells"], json(Line(false)));
  EXPECT_EQ(dump["tutorial"]["selectableSlots"], json::array({3}));
  EXPECT_EQ(dump["tutorial"]["texts"], json::array({"TxtHelp04"}));
  ASSERT_TRUE(Place(d, 3, 1, 2)["accepted"]);
  Ok(d, "wait 0.5");
  dump = Ok(d, "dump");
  EXPECT_EQ(dump["tutorial"]["phase"], "done");
  EXPECT_EQ(dump["tutorial"]["texts"], json::array({"TxtHelp05"}));
  EXPECT_GT(dump["play"]["Score"].get<int>(), 0);

  // Then the tutorial's screen goes and the last introduction is the only screen.
  Ok(d, "wait 1");
  dump = Ok(d, "dump");
  EXPECT_EQ(Screens(dump), Names{"Classic_HelpIntro_3"});
  EXPECT_EQ(dump["isHelpRunning"], 0);
  EXPECT_EQ(dump["currentMoveData"], "");
  EXPECT_EQ(dump["lastMoveData"], "");
  EXPECT_FALSE(dump["prefs"].contains("bestscore_classic"));
  EXPECT_FALSE(dump["prefs"].contains("lastscore_classic"));

  Ok(d, "wait 0.6");
  Ok(d, "click OnhelpComplete");
  Ok(d, "frames 1");
  dump = Ok(d, "dump");
  EXPECT_EQ(dump["mode"], "classic");
  EXPECT_EQ(dump["play"]["BestScore"], 0);
  ExpectANormalGameThatRefills(d);
}

TEST(ScenarioTutorial, OnlyTheGuidedPieceCanBeTakenAndADimmedCellRefusesIt) {
  Driver d{Driver::Options{}};
  OpenTutorial(d);
  Ok(d, "wait 0.5");
  const json before = Ok(d, "dump");
  for (int slot : {2, 3}) {
    SCOPED_TRACE(slot);
    EXPECT_FALSE(Place(d, slot, 2, 1)["picked"]);
  }
  // The piece fits at (5, 5) but that cell is dimmed: it goes back to its slot.
  const json refused = Place(d, 1, 5, 5);
  EXPECT_TRUE(refused["picked"]);
  EXPECT_FALSE(refused["accepted"]);
  const json after = Ok(d, "dump");
  EXPECT_EQ(FilledCells(after), FilledCells(before));
  EXPECT_EQ(after["tray"], before["tray"]);
  EXPECT_EQ(after["tutorial"]["phase"], "first move");
}

// The hand's path over ten seconds on the exact clock, in each phase: shown on the piece, a
// second later it travels to the target for 2.5 s, rests there, and starts again from the piece
// every 4 s. The column phase's run replaces the row phase's cycle, so one cycle moves the hand.
TEST(ScenarioTutorial, TheHandTravelsFromThePieceToItsTargetInOneCycle) {
  Driver d{Driver::Options{}};
  OpenTutorial(d);

  auto handAt = [&](double fraction, const json& hand) {
    const double x = hand["from"][0].get<double>() + (hand["to"][0].get<double>() - hand["from"][0].get<double>()) * fraction;
    const double y = hand["from"][1].get<double>() + (hand["to"][1].get<double>() - hand["from"][1].get<double>()) * fraction;
    EXPECT_NEAR(hand["at"][0].get<double>(), x, 1.0) << "fraction " << fraction;
    EXPECT_NEAR(hand["at"][1].get<double>(), y, 1.0) << "fraction " << fraction;
  };
  // From the frame the hand shows: the moment and the fraction of its way, one cycle.
  struct Sample {
    double at;
    double fraction;
  };
  const Sample kPath[] = {{0.5, 0}, {1.5, 0.2}, {2.25, 0.5}, {3.0, 0.8}, {3.6, 1},  {4.0, 1},
                          {4.6, 0}, {5.75, 0.3}, {6.25, 0.5}, {7.6, 1},  {8.6, 0}, {9.75, 0.3}};
  auto followThePath = [&](const char* phase) {
    SCOPED_TRACE(phase);
    double shownAt = -1;
    for (int frame = 0; frame < 600 && shownAt < 0; ++frame) {
      Ok(d, "frames 1");
      const json dump = Ok(d, "dump");
      if (dump["tutorial"]["hand"]["shown"]) shownAt = dump["time"].get<double>();
    }
    ASSERT_GE(shownAt, 0) << "the hand never showed";
    double now = shownAt;
    for (const Sample& s : kPath) {
      Ok(d, "wait " + std::to_string(s.at - (now - shownAt)));
      now = shownAt + s.at;
      const json dump = Ok(d, "dump");
      EXPECT_TRUE(dump["tutorial"]["hand"]["shown"]);
      handAt(s.fraction, dump["tutorial"]["hand"]);
    }
  };
  followThePath("the row");
  // The row completed: the drag hid the hand, and the column phase brings it back.
  ASSERT_TRUE(Place(d, 1, 2, 1)["accepted"]);
  followThePath("the column");
}

TEST(ScenarioTutorial, SkippingAfterTheConfirmationStartsANormalGame) {
  Driver d{Driver::Options{}};
  OpenClassicIntroduction(d);
  Ok(d, "click OnOkClick");
  EXPECT_EQ(Ok(d, "dump")["isHelpRunning"], 1);
  Ok(d, "wait 0.6");
  Ok(d, "click OnClickSkip");
  Ok(d, "frames 1");
  ExpectANormalGameThatRefills(d);
}

// Backing out of the confirmation or of the tutorial itself ends the tutorial: the next classic
// game (which now opens at once) refills its tray and shows nothing of the tutorial's game.
TEST(ScenarioTutorial, BackingOutOfTheTutorialLeavesNothingBehind) {
  struct Case {
    const char* name;
    bool intoTheTutorial;
  };
  for (const Case& c : {Case{"Classic_HelpIntro_2", false}, Case{"GamePlay_help", true}}) {
    SCOPED_TRACE(c.name);
    Driver d{Driver::Options{}};
    OpenClassicIntroduction(d);
    Ok(d, "click OnOkClick");
    if (c.intoTheTutorial) {
      Ok(d, "wait 0.6");
      Ok(d, "click OnTutorialClick");
      Ok(d, "wait 1.2");
      ASSERT_TRUE(Place(d, 1, 2, 1)["accepted"]);  // a move of the tutorial, snapshots and all
      Ok(d, "wait 0.5");
    }
    ASSERT_EQ(Screens(Ok(d, "dump")).back(), c.name);
    Ok(d, "wait 0.6");
    Ok(d, "key back");
    json dump = Ok(d, "dump");
    EXPECT_EQ(Screens(dump), Names{"MainScreen"});
    EXPECT_EQ(dump["isHelpRunning"], 0);
    EXPECT_EQ(dump["lastMoveData"], "");
    Ok(d, "wait 0.6");
    Ok(d, "click OnPlayClassicButtonPressed");
    Ok(d, "frames 1");
    ExpectANormalGameThatRefills(d);
  }
}

TEST(ScenarioTutorial, ADoubleTapOnAnIntroductionButtonOpensOneScreen) {
  Driver d{Driver::Options{}};
  OpenClassicIntroduction(d);
  const json first = Ok(d, "click OnOkClick");
  // The second tap lands where the first did, now on the next screen's button.
  const std::string at = std::to_string(first["x"].get<double>()) + " " + std::to_string(first["y"].get<double>());
  Ok(d, "press " + at);
  Ok(d, "release " + at);
  Ok(d, "frames 2");
  const json dump = Ok(d, "dump");
  EXPECT_EQ(Screens(dump), (Names{"MainScreen", "Classic_HelpIntro_2"}));
  EXPECT_EQ(dump["play"], nullptr);
}

TEST(ScenarioTutorial, EachModesIntroductionSetsItsOwnMode) {
  struct Case {
    const char* mainButton;
    const char* operation;
    const char* mode;
  };
  const Case cases[] = {{"OnPlayTimerButtonPressed", "OnTimerModeIntroScreen", "timer"},
                        {"OnPlayPlusButtonPressed", "OnPlusModeIntroScreen", "plus"},
                        {"OnPlayBombPressed", "OnBombModeIntroScreen", "bomb"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Driver d{Driver::Options{}};
    Ok(d, "start");
    Ok(d, "frames 1");
    Ok(d, std::string("click ") + c.mainButton);
    // Whatever the mode is by now, the introduction's button sets its own.
    Zorvik::Plenthor::GamePlay::GamePlayMode = Zorvik::Plenthor::GameMode::classic;
    Ok(d, "wait 0.6");
    Ok(d, std::string("click ") + c.operation);
    Ok(d, "frames 2");
    const json dump = Ok(d, "dump");
    EXPECT_EQ(Screens(dump), Names{"GamePlay"});
    EXPECT_EQ(dump["mode"], c.mode);
    EXPECT_EQ(dump["isHelpRunning"], 0);
  }
}
