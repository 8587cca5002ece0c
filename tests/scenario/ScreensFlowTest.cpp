// The way from the main screen into a game, through the driver as a player would go: buttons
// found by their handler names, pressed through the real pointer path, the window stack read
// from the dump.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/driver/Driver.h"
#include "tests/support/DriverSteps.h"

using nlohmann::json;
using Tessera::Driver;
using Tessera::Testing::Clips;
using Tessera::Testing::Names;
using Tessera::Testing::Ok;
using Tessera::Testing::Screens;

namespace {

struct ModeCase {
  const char* handler;
  const char* mode;
  const char* flag;
  const char* intro;
  bool clicksTheFirstTime;
  const char* wayIn;  // the introduction's button straight into the game
};

const ModeCase kModes[] = {
    {"OnPlayClassicButtonPressed", "classic", "Classic_playedBefore", "Classic_HelpIntro", true, "OnClickSkip"},
    {"OnPlayTimerButtonPressed", "timer", "Timer_playedBefore", "timerModeIntroScreen", true, "OnTimerModeIntroScreen"},
    {"OnPlayPlusButtonPressed", "plus", "Plus_playedbefore", "PlusModeIntroScreen", false, "OnPlusModeIntroScreen"},
    {"OnPlayBombPressed", "bomb", "Bomb_playedbefore", "BombModeIntroScreen", false, "OnBombModeIntroScreen"},
};

}  // namespace

TEST(ScenarioFlow, TheAppStartsOnTheMainScreenAlone) {
  Driver d{Driver::Options{}};
  Ok(d, "start");
  Ok(d, "frames 1");
  const json dump = Ok(d, "dump");
  ASSERT_EQ(dump["screens"].size(), 1u);
  EXPECT_EQ(dump["screens"][0]["name"], "MainScreen");
  EXPECT_EQ(dump["screens"][0]["removing"], false);
  EXPECT_TRUE(dump["play"].is_null());
}

TEST(ScenarioFlow, TheFirstStartOfAModeShowsItsIntroductionAndTheSecondGoesStraightToPlay) {
  for (const ModeCase& m : kModes) {
    SCOPED_TRACE(m.mode);
    Driver d{Driver::Options{}};
    Ok(d, "start");
    Ok(d, "frames 1");
    Ok(d, "dump");

    // First time: the introduction over the main screen, the flag stored.
    Ok(d, std::string("click ") + m.handler);
    json dump = Ok(d, "dump");
    EXPECT_EQ(Screens(dump), (Names{"MainScreen", m.intro}));
    EXPECT_EQ(dump["prefs"][m.flag], 1);
    EXPECT_EQ(dump["mode"], m.mode);
    EXPECT_EQ(Clips(dump).size(), m.clicksTheFirstTime ? 1u : 0u);

    // Its play button leaves it and opens the game, which replaces the main screen.
    Ok(d, "wait 0.6");
    Ok(d, std::string("click ") + m.wayIn);
    Ok(d, "frames 2");
    dump = Ok(d, "dump");
    EXPECT_EQ(Screens(dump), Names{"GamePlay"});
    ASSERT_FALSE(dump["play"].is_null());
    EXPECT_EQ(dump["play"]["screen"], "GamePlay");
    EXPECT_EQ(dump["mode"], m.mode);

    // Give the game up: back, then OK on the quit dialog, brings a new main screen.
    Ok(d, "wait 0.6");
    Ok(d, "key back");
    EXPECT_EQ(Screens(Ok(d, "dump")), (Names{"GamePlay", "Quit-Confirm-Play"}));
    Ok(d, "wait 0.6");
    Ok(d, "click OnOkButtonPressed");
    Ok(d, "frames 1");
    dump = Ok(d, "dump");
    EXPECT_EQ(Screens(dump), Names{"MainScreen"});
    EXPECT_TRUE(dump["play"].is_null());

    // Second time: straight into the game, with the click.
    Ok(d, "wait 0.6");
    Ok(d, std::string("click ") + m.handler);
    Ok(d, "frames 1");
    dump = Ok(d, "dump");
    EXPECT_EQ(Screens(dump), Names{"GamePlay"});
    EXPECT_EQ(Clips(dump), Names{"click"});
    EXPECT_EQ(dump["mode"], m.mode);
  }
}

TEST(ScenarioFlow, HexaOpensItsBoardAtOnceUnderThePlayScreensName) {
  Driver d{Driver::Options{}};
  Ok(d, "start");
  Ok(d, "frames 1");
  Ok(d, "dump");
  Ok(d, "click OnPlayHexaButtonPressed");
  Ok(d, "frames 2");
  const json dump = Ok(d, "dump");
  EXPECT_EQ(Screens(dump), Names{"GamePlay"});
  EXPECT_EQ(dump["mode"], "hexa");
  ASSERT_FALSE(dump["board"].is_null());
  EXPECT_EQ(dump["board"]["rows"], 9);
  EXPECT_EQ(Clips(dump), Names{"click"});
}

TEST(ScenarioFlow, BackingOutOfAnIntroductionStillSkipsItNextTime) {
  Driver d{Driver::Options{}};
  Ok(d, "start");
  Ok(d, "frames 1");
  Ok(d, "click OnPlayTimerButtonPressed");
  Ok(d, "wait 0.6");
  Ok(d, "key back");
  EXPECT_EQ(Screens(Ok(d, "dump")), Names{"MainScreen"});
  Ok(d, "wait 0.6");
  Ok(d, "click OnPlayTimerButtonPressed");
  Ok(d, "frames 1");
  EXPECT_EQ(Screens(Ok(d, "dump")), Names{"GamePlay"});
}

TEST(ScenarioFlow, ASecondTapWithinTheGateStartsOneThing) {
  Driver d{Driver::Options{}};
  Ok(d, "pref-set Classic_playedBefore int 2");  // any non-zero value counts as set
  Ok(d, "start");
  Ok(d, "frames 1");
  // The first tap opens the game; the main screen and its buttons are gone.
  Ok(d, "click OnPlayClassicButtonPressed");
  const json refused = d.Run("click OnPlayClassicButtonPressed");
  EXPECT_FALSE(refused["ok"].get<bool>());
  EXPECT_EQ(Screens(Ok(d, "dump")), Names{"GamePlay"});
}

TEST(ScenarioFlow, PlayReplacesTheMainScreenAndThePlayScreenBefore) {
  Driver d{Driver::Options{}};
  Ok(d, "start");
  Ok(d, "frames 1");
  Ok(d, "play classic");
  EXPECT_EQ(Screens(Ok(d, "dump")), Names{"GamePlay"});
  Ok(d, "key back");
  Ok(d, "play hexa");
  Ok(d, "frames 1");
  const json dump = Ok(d, "dump");
  EXPECT_EQ(Screens(dump), Names{"GamePlay"});
  EXPECT_EQ(dump["board"]["rows"], 9);
}

TEST(ScenarioFlow, OkOnTheQuitGameDialogEndsTheApp) {
  Driver d{Driver::Options{}};
  Ok(d, "start");
  Ok(d, "frames 1");
  Ok(d, "key back");
  EXPECT_EQ(Screens(Ok(d, "dump")), (Names{"MainScreen", "Quit-Confirm-Game"}));
  Ok(d, "wait 0.6");
  Ok(d, "click OnOkButtonPressed");
  const json answer = Ok(d, "wait 0.5");
  EXPECT_EQ(answer["running"], false);
  EXPECT_EQ(answer["quit"], true);
}

// The back key on each kind of screen, as the window stack sees it (bottom first).
TEST(ScenarioFlow, BackOnEachScreenKindLeadsWhereTheStackSays) {
  struct Case {
    const char* name;
    std::vector<const char*> setup;  // driver commands from a started app on the main screen
    Names before, after;
  };
  const Case cases[] = {
      {"main screen", {}, {"MainScreen"}, {"MainScreen", "Quit-Confirm-Game"}},
      {"quit confirmation", {"key back", "wait 0.6"}, {"MainScreen", "Quit-Confirm-Game"}, {"MainScreen"}},
      {"playing", {"play classic", "wait 1.5"}, {"GamePlay"}, {"GamePlay", "Quit-Confirm-Play"}},
      {"quit confirmation over a game",
       {"play bomb", "wait 1.5", "key back", "wait 0.6"},
       {"GamePlay", "Quit-Confirm-Play"},
       {"GamePlay"}},
      {"hexagonal game", {"play hexa", "wait 1.5"}, {"GamePlay"}, {"GamePlay", "Quit-Confirm-Play"}},
      {"first game of a mode", {"click OnPlayPlusButtonPressed", "wait 0.6"}, {"MainScreen", "PlusModeIntroScreen"}, {"MainScreen"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Driver d{Driver::Options{}};
    Ok(d, "start");
    Ok(d, "wait 0.5");
    for (const char* cmd : c.setup) Ok(d, cmd);
    EXPECT_EQ(Screens(Ok(d, "dump")), c.before);
    Ok(d, "key back");
    Ok(d, "wait 0.6");  // a removed screen is gone once its slide-out is over
    const json dump = Ok(d, "dump");
    EXPECT_EQ(Screens(dump), c.after);
    for (const auto& s : dump["screens"]) EXPECT_FALSE(s["removing"].get<bool>());
  }
}
