// The settings menus, their switches and the dialogs around them, through the driver as a player
// would use them: the menu button, the back key, taps and drags on the real pointer path.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/driver/Driver.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/screens/RateButton.h"
#include "game/screens/ReviewDailogue.h"
#include "game/screens/SettingsContent.h"
#include "tests/support/DriverSteps.h"

using nlohmann::json;
using Tessera::Driver;
using Tessera::Testing::Clips;
using Tessera::Testing::Names;
using Tessera::Testing::Ok;
using Tessera::Testing::Screens;
using namespace Zorvik::Plenthor;

namespace {

constexpr double kReach = 43;  // the knob's distance from the track's middle

class SettingsFlow : public ::testing::Test {
protected:
  void SetUp() override {
    Engine::Log::SetEcho(false);
    Ok(d, "seed 3");
    Ok(d, "pref-set Classic_playedBefore int 1");
    Ok(d, "pref-set Timer_playedBefore int 1");
    Ok(d, "start");
    Ok(d, "wait 0.5");
    Ok(d, "dump");  // drop the start's sounds and lines
  }

  // Opens a game and lets its first hand settle.
  void Play(const char* modeButton = "OnPlayClassicButtonPressed") {
    Ok(d, std::string("click ") + modeButton);
    Ok(d, "wait 1.5");
    Ok(d, "dump");
  }

  json Menu(const json& dump, const char* which) { return dump["settings"][which]; }

  Driver d{Driver::Options{}};
};

}  // namespace

TEST_F(SettingsFlow, TheMenuButtonRefusesASecondPressForASecondAndClosesWithTwoClicks) {
  Ok(d, "click OnMenuButtonPressed");
  json dump = Ok(d, "dump");
  EXPECT_EQ(Screens(dump), (Names{"MainScreen", "Settings-Screen-Main"}));
  EXPECT_TRUE(Menu(dump, "main")["open"].get<bool>());
  EXPECT_EQ(Menu(dump, "main")["buttonSprite"], "close");
  EXPECT_EQ(Clips(dump), Names{"click"});

  Ok(d, "wait 0.8");  // 0.83 s after the press: the gate is still closed
  Ok(d, "click OnMenuButtonPressed");
  dump = Ok(d, "dump");
  EXPECT_TRUE(Menu(dump, "main")["open"].get<bool>());
  EXPECT_TRUE(Clips(dump).empty());

  Ok(d, "wait 0.2");
  Ok(d, "click OnMenuButtonPressed");
  dump = Ok(d, "dump");
  EXPECT_EQ(Screens(dump), Names{"MainScreen"});
  EXPECT_FALSE(Menu(dump, "main")["open"].get<bool>());
  EXPECT_EQ(Menu(dump, "main")["buttonSprite"], "settings");
  EXPECT_EQ(Clips(dump), (Names{"click", "click"}));  // the button's and the close's
  Ok(d, "wait 0.3");
  EXPECT_FALSE(Menu(Ok(d, "dump"), "main")["panelVisible"].get<bool>());  // gone after the close state
}

TEST_F(SettingsFlow, BackWithAMenuOpenClosesItAndLeavesTheScreenBelow) {
  for (const bool overGame : {false, true}) {
    SCOPED_TRACE(overGame ? "play screen" : "main screen");
    if (overGame) Play();
    const char* which = overGame ? "gameplay" : "main";
    const Names below = overGame ? Names{"GamePlay"} : Names{"MainScreen"};
    EXPECT_TRUE(Menu(Ok(d, "dump"), which)["shown"].get<bool>());
    Ok(d, "click OnMenuButtonPressed");
    Ok(d, "wait 1.1");
    Ok(d, "key back");
    const json dump = Ok(d, "dump");
    EXPECT_EQ(Screens(dump), below);
    EXPECT_FALSE(Menu(dump, which)["open"].get<bool>());
    EXPECT_FALSE(Menu(dump, which)["onStack"].get<bool>());
    EXPECT_TRUE(Menu(dump, which)["shown"].get<bool>());
    Ok(d, "wait 0.6");
  }
}

TEST_F(SettingsFlow, ATimerGameIsPausedUnderItsMenuAndRunsAgainHoweverTheMenuCloses) {
  Play("OnPlayTimerButtonPressed");
  struct Way {
    const char* name;
    std::vector<const char*> steps;
  };
  // The menu button keeps the gate shut for a second, so every way waits that out first.
  const Way ways[] = {
      {"menu button", {"wait 1.1", "click OnMenuButtonPressed"}},
      {"back key", {"wait 1.1", "key back"}},
      {"a tap beside the panel", {"wait 1.1", "press 540 1750", "release 540 1750"}},
      {"restart", {"wait 1.1", "click OnRestartButtonPressed"}},
      // Home closes the menu and asks whether to give the game up; close keeps it.
      {"home, then close", {"wait 1.1", "click OnHomeButtonPressed", "wait 0.6", "click OnCloseButtonPressed"}},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    Ok(d, "wait 1.1");
    Ok(d, "click OnMenuButtonPressed");
    json dump = Ok(d, "dump");
    EXPECT_EQ(Screens(dump), (Names{"GamePlay", "Settings-Screen-GamePlay"}));
    EXPECT_EQ(dump["pause"]["reasons"], json::array({"settingsMenu"}));
    const double left = dump["timer"]["left"].get<double>();
    for (const char* step : way.steps) Ok(d, step);
    dump = Ok(d, "dump");
    EXPECT_EQ(Screens(dump), Names{"GamePlay"});
    EXPECT_FALSE(dump["pause"]["paused"].get<bool>());
    EXPECT_FALSE(Menu(dump, "gameplay")["open"].get<bool>());
    // The bar stood still under the menu (a restart refills it) and runs again.
    if (std::string(way.name) != "restart") {
      EXPECT_NEAR(dump["timer"]["left"].get<double>(), left, 1.0 / 30);
    }
    EXPECT_TRUE(dump["timer"]["running"].get<bool>());
    Ok(d, "wait 0.5");
    EXPECT_LT(Ok(d, "dump")["timer"]["left"].get<double>(), dump["timer"]["left"].get<double>() - 0.4);
  }

  // A menu hidden with its screen, closed by no button at all, still lets the game go on.
  Ok(d, "wait 1.1");
  Ok(d, "click OnMenuButtonPressed");
  SettingsContent::HideMenu(&SettingsContent::settings_gameplay);
  json dump = Ok(d, "dump");
  EXPECT_EQ(Screens(dump), Names{"GamePlay"});
  EXPECT_FALSE(dump["pause"]["paused"].get<bool>());
  EXPECT_FALSE(Menu(dump, "gameplay")["open"].get<bool>());
}

TEST_F(SettingsFlow, TheQuitConfirmationPausesTheGameForExactlyAsLongAsItIsOpen) {
  Play();
  Ok(d, "wait 0.6");
  Ok(d, "key back");
  json dump = Ok(d, "dump");
  EXPECT_EQ(Screens(dump), (Names{"GamePlay", "Quit-Confirm-Play"}));
  EXPECT_EQ(dump["pause"]["reasons"], json::array({"quitConfirmation"}));
  Ok(d, "wait 0.6");
  Ok(d, "click OnCloseButtonPressed");
  dump = Ok(d, "dump");
  // The dialog still slides out for half a second; the game runs from the close on.
  EXPECT_EQ(Screens(dump), Names{"GamePlay"});
  EXPECT_FALSE(dump["pause"]["paused"].get<bool>());

  Ok(d, "wait 0.6");
  Ok(d, "key back");
  Ok(d, "wait 0.6");
  Ok(d, "click OnOkButtonPressed");
  Ok(d, "frames 1");
  dump = Ok(d, "dump");
  EXPECT_EQ(Screens(dump), Names{"MainScreen"});
  EXPECT_TRUE(dump["play"].is_null());
  EXPECT_TRUE(dump["prefs"]["GameData"].is_null());
  Ok(d, "wait 0.2");
  dump = Ok(d, "dump");
  EXPECT_TRUE(Menu(dump, "main")["shown"].get<bool>());  // the new main screen shows its menu
  EXPECT_FALSE(Menu(dump, "gameplay")["shown"].get<bool>());
}

TEST_F(SettingsFlow, OkOnTheQuitGameDialogEndsTheAppFourTenthsOfASecondLater) {
  Ok(d, "key back");
  Ok(d, "wait 0.6");
  const double pressed = Ok(d, "click OnOkButtonPressed")["time"].get<double>();  // the click's frame
  EXPECT_TRUE(Ok(d, "wait 0.3")["running"].is_null());
  json answer;
  for (int i = 0; i < 30 && !answer.contains("quit"); ++i) answer = Ok(d, "frames 1");
  EXPECT_EQ(answer["quit"], true);
  EXPECT_NEAR(answer["time"].get<double>() - pressed, 0.4, 1.0 / 60 + 1e-6);
}

TEST_F(SettingsFlow, YesOnTheRatingRequestOpensTheStorePageAndRemembersItNotNowStoresNothing) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "not now");
    Ok(d, "wait 1.1");
    Ok(d, "click OnMenuButtonPressed");
    Ok(d, "wait 1.1");
    Ok(d, "click OnRateButtonPressed");
    json dump = Ok(d, "dump");
    EXPECT_EQ(Screens(dump), (Names{"MainScreen", "Settings-Screen-Main", "ReviewScreen"}));
    EXPECT_TRUE(dump["review"]["open"].get<bool>());
    Ok(d, "wait 0.6");
    Ok(d, yes ? "click OnYesButtonPressed" : "click OnNextTimeButtonPressed");
    dump = Ok(d, "dump");
    EXPECT_EQ(Screens(dump), (Names{"MainScreen", "Settings-Screen-Main"}));
    EXPECT_EQ(dump["review"]["HasReviewedApp"], yes ? 1 : 0);
    EXPECT_EQ(dump["urls"], yes ? json::array({ReviewDailogue::StorePageUrl}) : json::array());
    Ok(d, "wait 0.6");
    Ok(d, "key back");  // the menu
  }
}

TEST_F(SettingsFlow, ADoubleTapOnTheRateButtonOpensOneRequest) {
  Ok(d, "click OnMenuButtonPressed");
  Ok(d, "wait 1.1");
  Ok(d, "click OnRateButtonPressed");
  EXPECT_EQ(Screens(Ok(d, "dump")), (Names{"MainScreen", "Settings-Screen-Main", "ReviewScreen"}));
  Ok(d, "click OnRateButtonPressed");  // lands on the request's dimmer
  // Straight calls, as two taps in one frame would come: the gate is not asked, the open request is.
  auto* rate = Engine::Scene::Current()->FindObjectOfType<RateButton>(false);
  ASSERT_NE(rate, nullptr);
  rate->OnRateButtonPressed();
  EXPECT_EQ(Screens(Ok(d, "dump")), (Names{"MainScreen", "Settings-Screen-Main", "ReviewScreen"}));

  // With the request answered, the rate button opens it even while the gate is still closed.
  Ok(d, "wait 0.6");
  Ok(d, "click OnNextTimeButtonPressed");
  rate->OnRateButtonPressed();
  EXPECT_EQ(Screens(Ok(d, "dump")), (Names{"MainScreen", "Settings-Screen-Main", "ReviewScreen"}));
}

TEST_F(SettingsFlow, EachSwitchTogglesByTapAndByDragAndComesBackToWhereItStarted) {
  struct SwitchCase {
    const char* object;
    const char* key;
    const char* dumpName;
  };
  const SwitchCase switches[] = {{"ThemeButton", "isDarkTheme", "theme"},
                                 {"SoundButton", "isSoundEnabled", "sound"},
                                 {"MusicButton", "isMusicEnabled", "music"}};
  Ok(d, "click OnMenuButtonPressed");
  Ok(d, "wait 1.1");  // the menu button's gate
  const int musicStarts = Ok(d, "dump")["music"]["starts"].get<int>();
  auto knob = [&](const SwitchCase& s) { return Menu(Ok(d, "dump"), "main")["switches"][s.dumpName]; };
  for (const SwitchCase& s : switches) {
    SCOPED_TRACE(s.object);
    ASSERT_EQ(knob(s)["knobX"], kReach);

    // A tap: the setting flips at once, the knob slides over 0.5 s.
    Ok(d, std::string("click ") + s.object);
    EXPECT_EQ(Ok(d, std::string("pref-get ") + s.key)["value"], 1);  // the keys hold the inverse
    json k = knob(s);
    EXPECT_FALSE(k["setting"].get<bool>());
    EXPECT_TRUE(k["sliding"].get<bool>());
    EXPECT_GT(k["knobX"].get<double>(), -kReach);
    Ok(d, "wait 0.5");
    EXPECT_EQ(knob(s)["knobX"], -kReach);

    // Dragged far past the right end: held there, on at the release.
    json drag = Ok(d, std::string("drag ") + s.object + " 400");
    EXPECT_EQ(drag["knobAtRelease"], kReach);
    EXPECT_EQ(Ok(d, std::string("pref-get ") + s.key)["value"], 0);
    // Past the left end and back: off, then on again, where it started.
    Ok(d, "wait 0.6");
    drag = Ok(d, std::string("drag ") + s.object + " -400");
    EXPECT_EQ(drag["knobAtRelease"], -kReach);
    EXPECT_FALSE(knob(s)["setting"].get<bool>());
    Ok(d, "wait 0.6");
    Ok(d, std::string("drag ") + s.object + " 400");
    Ok(d, "wait 0.6");

    // Dragged further right from the right end: the release changes nothing; the click still sounds.
    Ok(d, "dump");
    Ok(d, std::string("drag ") + s.object + " 60");
    const json dump = Ok(d, "dump");
    EXPECT_EQ(Clips(dump), Names{"click"});
    EXPECT_TRUE(Menu(dump, "main")["switches"][s.dumpName]["setting"].get<bool>());
    Ok(d, "wait 0.6");
    EXPECT_EQ(knob(s)["knobX"], kReach);
  }
  // Music went off twice and on twice, and was started only by those two turns on.
  const json dump = Ok(d, "dump");
  EXPECT_TRUE(dump["music"]["playing"].get<bool>());
  EXPECT_EQ(dump["music"]["starts"].get<int>(), musicStarts + 2);
  EXPECT_EQ(dump["theme"], "dark");
}

TEST_F(SettingsFlow, TheKnobFollowsTheSettingATenthOfASecondAfterTheMenuShowsItAndNeverStaysMidTrack) {
  Ok(d, "theme light");
  Ok(d, "click OnMenuButtonPressed");
  EXPECT_EQ(Menu(Ok(d, "dump"), "main")["switches"]["theme"]["knobX"], kReach);  // as the menu last showed it
  Ok(d, "wait 0.1");
  EXPECT_EQ(Menu(Ok(d, "dump"), "main")["switches"]["theme"]["knobX"], -kReach);
  Ok(d, "wait 1.0");

  // Shown again while the knob still slides: it is placed at its end, not at its mirror mid-track.
  Ok(d, "click SoundButton");
  Ok(d, "frames 2");
  Engine::Object* content = Engine::Scene::Current()->FindRoot("Canvas")->Find(
      "SettingsContent/Settings-Screen-Main/Settings-Content");
  ASSERT_NE(content, nullptr);
  content->SetActive(false);
  content->SetActive(true);
  Ok(d, "wait 0.1");
  const json sound = Menu(Ok(d, "dump"), "main")["switches"]["sound"];
  EXPECT_EQ(sound["knobX"], -kReach);
  EXPECT_FALSE(sound["sliding"].get<bool>());
}

TEST_F(SettingsFlow, TheAboutAndBestScoreCardsOpenFromTheMainMenuAndTheAchievementsButtonWaits) {
  Ok(d, "pref-set bestscore_hexa int 4210");
  Ok(d, "click OnMenuButtonPressed");
  EXPECT_FALSE(d.Run("click OnAchievementsButtonPressed")["ok"].get<bool>());
  Ok(d, "wait 1.1");
  Ok(d, "click OnLeaderBoardButtonPressed");
  json dump = Ok(d, "dump");
  EXPECT_EQ(Screens(dump), (Names{"MainScreen", "Settings-Screen-Main", "LeaderboardScreen"}));
  Engine::Object* card = Engine::Scene::Current()->FindRoot("Canvas")->FindChild("LeaderboardScreen");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->Find("panel/row_hexa/Best")->GetComponent<Engine::Text>()->GetText(), "4210");
  EXPECT_EQ(card->Find("panel/row_classic/Best")->GetComponent<Engine::Text>()->GetText(), "0");
  Ok(d, "wait 0.6");
  Ok(d, "click OnOkButtonPressed");
  Ok(d, "wait 0.6");
  Ok(d, "click OnAboutButtonPressed");
  dump = Ok(d, "dump");
  EXPECT_EQ(Screens(dump), (Names{"MainScreen", "Settings-Screen-Main", "AboutScreen"}));
  Names lines;
  for (const auto& l : dump["log"]) lines.push_back(l["text"].get<std::string>());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "About stuff goes here.."), lines.end());
  Ok(d, "wait 0.6");
  Ok(d, "click OnCloseButtonPressed");
  dump = Ok(d, "dump");
  EXPECT_EQ(Screens(dump), (Names{"MainScreen", "Settings-Screen-Main"}));
  EXPECT_EQ(Clips(dump), (Names{"click", "click"}));  // the button's and the gate's own
}

TEST_F(SettingsFlow, AKnobWhoseDragIsTakenAwayGoesBackToItsSettingWithoutAReport) {
  Ok(d, "click OnMenuButtonPressed");
  Ok(d, "wait 1.1");
  Ok(d, "dump");
  // Press the sound knob, drag it past the middle, and lose the focus before letting go.
  const Engine::Object* knob = Engine::Scene::Current()->FindRoot("Canvas")->Find(
      "SettingsContent/Settings-Screen-Main/Settings-Content/Panel/SoundButtonRow/SoundButton/Knob");
  ASSERT_NE(knob, nullptr);
  const json press = Ok(d, "click SoundButton");  // a tap first: sound off
  Ok(d, "wait 0.6");
  const int x = press["x"].get<int>() - 43, y = press["y"].get<int>();
  Ok(d, "press " + std::to_string(x) + " " + std::to_string(y));
  for (int dx = 20; dx <= 100; dx += 20) Ok(d, "move " + std::to_string(x + dx) + " " + std::to_string(y));
  EXPECT_EQ(Menu(Ok(d, "dump"), "main")["switches"]["sound"]["knobX"], 43.0);
  Ok(d, "focus 0");
  Ok(d, "focus 1");
  Ok(d, "wait 0.6");
  const json dump = Ok(d, "dump");
  EXPECT_EQ(Menu(dump, "main")["switches"]["sound"]["knobX"], -43.0);
  EXPECT_FALSE(Menu(dump, "main")["switches"]["sound"]["setting"].get<bool>());
  EXPECT_TRUE(Clips(dump).empty());
}
