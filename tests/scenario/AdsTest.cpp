// The interstitial at each game-over screen and the banner strip, through the driver: the first
// interstitial reported as "IAdsShow0" and the count stored, a failed report leaving the count,
// no fill (no card, no event), the card holding every press until it may close and closing itself
// at 10 s; the banner only on screens at least 1.7 times as tall as wide, clear of tray and trash.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/driver/Driver.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/services/DeviceServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "game/gameplay/GamePlay.h"
#include "game/services/IAD.h"
#include "tests/support/DriverSteps.h"
#include "tests/support/PlaySetup.h"

using nlohmann::json;
using Tessera::Driver;
using Tessera::Testing::Holds;
using Tessera::Testing::Names;
using Tessera::Testing::Ok;
using Tessera::Testing::Screens;
using Tessera::Testing::WaitForGameOverScreen;
using namespace Zorvik::Plenthor;

namespace {

std::vector<std::string> PrimaryEvents(const json& dump) {
  std::vector<std::string> events;
  for (const auto& e : dump["analytics"]["primary"]) events.push_back(e["event"].get<std::string>());
  return events;
}

class Interstitial : public ::testing::Test {
protected:
  void SetUp() override {
    Ok(d, "seed 7");
    Ok(d, "pref-set Classic_playedBefore int 1");
  }

  void OpenGame(const std::string& mode = "classic") {
    Ok(d, "pref-set Timer_playedBefore int 1");
    Ok(d, "start");
    Ok(d, "wait 0.5");
    Ok(d, "play " + mode);
    Ok(d, "wait 1.5");
    ASSERT_NE(GamePlay::instance.Get(), nullptr);
    GamePlay::instance->upcomingBlockFillMode = UpcomingBlockFillMode::AddNewOnAllEmpty;
  }

  // The last drop of a game, then the game-over screen and its start step; the dump after it.
  json EndTheGame() {
    Tessera::Testing::FillAllButIsolatedHoles();
    Tessera::Testing::Hand({"Single", "Square3", "Line5H"});
    Ok(d, "frames 1");
    EXPECT_TRUE(Ok(d, "place 1 0 0")["accepted"].get<bool>());
    WaitForGameOverScreen(d);
    Ok(d, "frames 1");
    return Ok(d, "dump");
  }

  Driver d{Driver::Options{}};
};

TEST_F(Interstitial, TheFirstIsReportedAsZeroHoldsEveryPressUntil3sAndTheNextCountsOn) {
  OpenGame();
  json dump = Ok(d, "dump");
  EXPECT_TRUE(dump["ads"]["interstitial"]["loaded"].get<bool>());
  EXPECT_TRUE(PrimaryEvents(dump).empty());

  dump = EndTheGame();
  const json& card = dump["ads"]["interstitial"]["card"];
  ASSERT_FALSE(card.is_null()) << dump["ads"].dump();
  EXPECT_FALSE(card["closable"].get<bool>());
  EXPECT_FALSE(card["leading"].get<bool>());
  EXPECT_EQ(PrimaryEvents(dump), std::vector<std::string>{"IAdsShow0"});
  EXPECT_EQ(dump["analytics"]["primary"][0]["parameter"], "IAdsShow0");
  EXPECT_EQ(dump["prefs"]["IAdsShowTimes"], 1);
  EXPECT_TRUE(Holds(dump, "adCard"));

  // Under the card nothing of the game-over screen is reached, and the close waits its 3 s.
  const json retry = Ok(d, "click OnRetryButtonPressed");
  EXPECT_EQ(retry["hit"], "InterstitialAdCard") << retry.dump();
  Ok(d, "wait 2.5");
  Ok(d, "click OnCloseAdPressed");
  dump = Ok(d, "dump");
  EXPECT_EQ(Screens(dump), (Names{"GamePlay", "GameOver"}));
  ASSERT_FALSE(dump["ads"]["interstitial"]["card"].is_null());
  EXPECT_FALSE(dump["ads"]["interstitial"]["card"]["closable"].get<bool>());
  Ok(d, "wait 0.5");
  dump = Ok(d, "dump");
  EXPECT_TRUE(dump["ads"]["interstitial"]["card"]["closable"].get<bool>());
  EXPECT_TRUE(dump["ads"]["interstitial"]["card"]["leading"].get<bool>());
  Ok(d, "click OnCloseAdPressed");
  Ok(d, "frames 1");
  dump = Ok(d, "dump");
  EXPECT_TRUE(dump["ads"]["interstitial"]["card"].is_null());
  EXPECT_FALSE(Holds(dump, "adCard"));
  EXPECT_TRUE(PrimaryEvents(dump).empty());  // one show, one event

  // The next game's ending shows the next one, counted on from the store.
  Ok(d, "wait 1");
  Ok(d, "click OnRetryButtonPressed");
  Ok(d, "wait 1.5");
  EXPECT_EQ(Screens(Ok(d, "dump")), Names{"GamePlay"});
  dump = EndTheGame();
  EXPECT_FALSE(dump["ads"]["interstitial"]["card"].is_null());
  EXPECT_EQ(PrimaryEvents(dump), std::vector<std::string>{"IAdsShow1"});
  EXPECT_EQ(dump["prefs"]["IAdsShowTimes"], 2);

  // Left alone, it closes itself at 10 s.
  Ok(d, "wait 9.9");
  EXPECT_FALSE(Ok(d, "dump")["ads"]["interstitial"]["card"].is_null());
  Ok(d, "wait 0.2");
  dump = Ok(d, "dump");
  EXPECT_TRUE(dump["ads"]["interstitial"]["card"].is_null());
  EXPECT_EQ(Screens(dump), (Names{"GamePlay", "GameOver"}));
}

TEST_F(Interstitial, AFailedReportLeavesTheStoredCountAndTheNextShowReportsItAgain) {
  Ok(d, "pref-set IAdsShowTimes int 3");
  OpenGame();
  Ok(d, "analytics fail on");
  json dump = EndTheGame();
  EXPECT_FALSE(dump["ads"]["interstitial"]["card"].is_null());  // shown all the same
  EXPECT_TRUE(PrimaryEvents(dump).empty());
  ASSERT_EQ(dump["analytics"]["secondary"].size(), 1u) << dump["analytics"].dump();
  EXPECT_EQ(dump["prefs"]["IAdsShowTimes"], 3);

  Ok(d, "analytics fail off");
  Ok(d, "wait 3");
  Ok(d, "click OnCloseAdPressed");
  Ok(d, "wait 1");
  Ok(d, "click OnRetryButtonPressed");
  Ok(d, "wait 1.5");
  dump = EndTheGame();
  EXPECT_EQ(PrimaryEvents(dump), std::vector<std::string>{"IAdsShow3"});
  EXPECT_EQ(dump["prefs"]["IAdsShowTimes"], 4);
}

// The stored count is outside input: a negative one counts from 0, and one at the top of int's
// range is reported and stays there (it wrapped round to a negative number, undefined in C++).
TEST(InterstitialCount, ADamagedStoredCountIsReportedSoundly) {
  struct Case {
    const char* stored;
    const char* event;
    long long after;
  } const cases[] = {{"-3", "IAdsShow0", 1}, {"2147483647", "IAdsShow2147483647", 2147483647}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Driver d{Driver::Options{}};
    Ok(d, "seed 7");
    Ok(d, "pref-set IAdsShowTimes int " + std::string(c.stored));
    Ok(d, "start");
    Ok(d, "wait 1");
    ASSERT_NE(Zorvik::Plus::IAD::IADs.Get(), nullptr);
    Zorvik::Plus::IAD::IADs->ShowInterstitialAd();
    Ok(d, "frames 1");
    const json dump = Ok(d, "dump");
    EXPECT_EQ(PrimaryEvents(dump), std::vector<std::string>{c.event});
    EXPECT_EQ(dump["prefs"]["IAdsShowTimes"].get<long long>(), c.after);
  }
}

TEST_F(Interstitial, WithNoFillTheGameOverScreenShowsNoCardAndReportsNothing) {
  Ok(d, "ads fill off");
  OpenGame();
  json dump = EndTheGame();
  EXPECT_FALSE(dump["ads"]["interstitial"]["loaded"].get<bool>());
  EXPECT_TRUE(dump["ads"]["interstitial"]["card"].is_null());
  EXPECT_TRUE(PrimaryEvents(dump).empty());
  EXPECT_FALSE(dump["prefs"].contains("IAdsShowTimes"));
  EXPECT_FALSE(Holds(dump, "adCard"));
  // The game-over screen answers at once.
  Ok(d, "wait 1");
  Ok(d, "click OnRetryButtonPressed");
  Ok(d, "wait 1");
  EXPECT_EQ(Screens(Ok(d, "dump")), Names{"GamePlay"});
}

// The card's pause ends with the card, and still no clock runs behind the game-over screen.
TEST_F(Interstitial, ClosingTheCardStartsNoClockBehindTheGameOverScreen) {
  OpenGame("timer");
  json dump = EndTheGame();
  ASSERT_FALSE(dump["ads"]["interstitial"]["card"].is_null());
  const double left = dump["timer"]["left"].get<double>();
  Ok(d, "wait 3");
  Ok(d, "click OnCloseAdPressed");
  Ok(d, "wait 2");
  dump = Ok(d, "dump");
  EXPECT_TRUE(dump["ads"]["interstitial"]["card"].is_null());
  EXPECT_FALSE(Holds(dump, "adCard"));
  EXPECT_FALSE(dump["timer"]["running"].get<bool>());
  EXPECT_NEAR(dump["timer"]["left"].get<double>(), left, 1e-6);
}

// A retry taken the moment the game-over screen appears leaves no card over the next game.
TEST_F(Interstitial, ARetryBeforeTheScreensStartLeavesNoCardOverTheNextGame) {
  OpenGame();
  Tessera::Testing::FillAllButIsolatedHoles();
  Tessera::Testing::Hand({"Single", "Square3", "Line5H"});
  Ok(d, "frames 1");
  Ok(d, "place 1 0 0");
  WaitForGameOverScreen(d);
  d.Run("click OnRetryButtonPressed");
  Ok(d, "wait 2");
  const json dump = Ok(d, "dump");
  // Either the retry was taken (no card, the new game) or it came too early for the gate (the card
  // over the game-over screen): never a card over the game.
  const bool overGameOver = Screens(dump).back() == "GameOver";
  EXPECT_TRUE(overGameOver || dump["ads"]["interstitial"]["card"].is_null()) << dump["ads"].dump() << dump["screens"].dump();
}

// Screen pixels from the top left of an object's rectangle: top and bottom.
std::pair<float, float> TopAndBottomOf(const Engine::Object* o) {
  Engine::Vec3 corners[4];
  o->WorldCorners(corners);
  const Engine::Camera* cam = Engine::Camera::Main();
  const Engine::Vec3 lo = cam->WorldToScreenPoint(corners[0]), hi = cam->WorldToScreenPoint(corners[2]);
  const float height = Engine::Services::Device().ScreenSize().y;
  return {height - hi.y, height - lo.y};
}

std::pair<float, float> TopAndBottom(const std::string& name) {
  Engine::Scene* scene = Engine::Scene::Current();
  Engine::Object* o = nullptr;
  for (const auto& root : scene->Roots())
    if (!o) o = root->FindDeep(name);
  return o ? TopAndBottomOf(o) : std::pair<float, float>{0, 0};
}

TEST(Banner, OnlyOnScreensAtLeast17TimesAsTallAsWideAndNeverOverTheTrayOrTheTrash) {
  struct Case {
    float width, height;
    bool banner;
  } const cases[] = {{1080, 1920, true}, {1000, 1700, true}, {800, 1280, false}, {1920, 1080, false}, {1080, 2400, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.width)) + " x " + std::to_string(static_cast<int>(c.height)));
    Driver::Options options;
    options.screen = {c.width, c.height};
    Driver d{options};
    Ok(d, "pref-set Classic_playedBefore int 1");
    Ok(d, "start");
    Ok(d, "wait 0.6");
    Ok(d, "play classic");
    Ok(d, "wait 1.5");
    const json dump = Ok(d, "dump");
    const json& banner = dump["ads"]["banner"];
    EXPECT_EQ(banner["requested"], c.banner) << banner.dump();
    EXPECT_EQ(banner["showing"], c.banner) << banner.dump();
    if (!c.banner) continue;
    const json& rect = banner["rect"];
    EXPECT_NEAR(rect["bottom"].get<float>(), c.height, 0.5f);  // along the bottom edge, centred
    EXPECT_NEAR(rect["left"].get<float>() + rect["right"].get<float>(), c.width, 0.5f);
    EXPECT_GT(rect["bottom"].get<float>() - rect["top"].get<float>(), 0.05f * c.height);
    for (const char* above : {"NextBlocks-Container", "TrashBtn", "btnUndo"})
      EXPECT_LE(TopAndBottom(above).second, rect["top"].get<float>() + 0.5f) << above;

    // Over the play screen, a tap opens the app's store page.
    Ok(d, "click OnBannerPressed");
    const json after = Ok(d, "dump");
    ASSERT_EQ(after["urls"].size(), 1u) << after["urls"].dump();
    EXPECT_EQ(after["urls"][0].get<std::string>().rfind("https://", 0), 0u);
  }
}

// The settings menu's panel reaches far down the screen: while the banner shows, the open menu
// is laid out above it, so its last row, the maker's apps, is clear of the banner and takes its
// taps; the banner stays under an open menu and is on top again once the menu is closed.
TEST(Banner, AnOpenSettingsMenuKeepsItsAppsClearOfItAndTheyTakeTheirTaps) {
  Driver d{Driver::Options{}};
  Ok(d, "start");
  Ok(d, "wait 1");
  Ok(d, "click OnMenuButtonPressed");
  Ok(d, "wait 1");
  const json rect = Ok(d, "dump")["ads"]["banner"]["rect"];
  ASSERT_TRUE(rect.is_object());
  const float bannerTop = rect["top"].get<float>();
  EXPECT_LE(TopAndBottom("gamelist").second, bannerTop + 0.5f);
  const json entry = Ok(d, "locate button OpenLinkNotice 1");
  ASSERT_LT(entry["y"].get<float>(), bannerTop);
  const std::string x = std::to_string(entry["x"].get<float>()), y = std::to_string(entry["y"].get<float>());
  Ok(d, "press " + x + " " + y);
  Ok(d, "release " + x + " " + y);
  json dump = Ok(d, "dump");
  EXPECT_TRUE(dump["apps"]["linkWindow"].is_object()) << dump["apps"].dump();
  EXPECT_TRUE(dump["urls"].empty()) << dump["urls"].dump();

  Ok(d, "wait 1");
  Ok(d, "key back");  // the link window
  Ok(d, "wait 1");
  Ok(d, "key back");  // the menu
  Ok(d, "wait 1");
  Ok(d, "click OnBannerPressed");
  dump = Ok(d, "dump");
  EXPECT_EQ(dump["settings"]["main"]["open"], false) << dump["settings"].dump();
  EXPECT_EQ(dump["urls"].size(), 1u) << dump["urls"].dump();
}

// No button of an open settings menu (the main screen's, the square and the hexagonal play
// screens') reaches into the banner, at any screen shape the banner shows on; where the screen is
// tall enough the menu keeps its full size, and the menu still hangs below its button.
TEST(Banner, NoButtonOfAnOpenMenuOverlapsIt) {
  struct Size {
    float width, height;
  } const sizes[] = {{540, 960}, {1080, 1920}, {1080, 1836}, {1000, 1700}, {1080, 2400}};
  struct Menu {
    const char* mode;  // null: the main screen's menu
    const char* dumpName;
  } const menus[] = {{nullptr, "main"}, {"classic", "gameplay"}, {"hexa", "gameplay"}};
  for (const Size& size : sizes) {
    for (const Menu& menu : menus) {
      SCOPED_TRACE(std::to_string(static_cast<int>(size.width)) + " x " + std::to_string(static_cast<int>(size.height)) +
                   " " + (menu.mode ? menu.mode : "main screen"));
      Driver::Options options;
      options.screen = {size.width, size.height};
      Driver d{options};
      Ok(d, "pref-set Classic_playedBefore int 1");
      Ok(d, "pref-set Hexa_playedBefore int 1");
      Ok(d, "start");
      Ok(d, "wait 0.6");
      if (menu.mode) {
        Ok(d, std::string("play ") + menu.mode);
        Ok(d, "wait 1.5");
      }
      Ok(d, "click OnMenuButtonPressed");
      Ok(d, "wait 1");
      const json dump = Ok(d, "dump");
      const json& banner = dump["ads"]["banner"];
      ASSERT_EQ(banner["showing"], true) << banner.dump();
      const float bannerTop = banner["rect"]["top"].get<float>();
      const json& open = dump["settings"][menu.dumpName];
      ASSERT_EQ(open["open"], true) << open.dump();
      ASSERT_FALSE(open["buttons"].empty()) << open.dump();
      for (const json& button : open["buttons"])
        EXPECT_LE(button["box"][3].get<float>(), bannerTop + 0.5f) << button.dump();
      // The panel's top edge stays where it hangs from the menu button.
      const float scale = std::min(size.width / 1080, size.height / 1920);  // the canvas's match
      EXPECT_NEAR(open["panelBox"][1].get<float>(), 200 * scale, 1.0f) << open.dump();
      if (size.height / size.width >= 2.2f) {
        EXPECT_EQ(open["panelFit"], 1.0) << open.dump();
      }
    }
  }
}

// A mode's introduction, opened the first time its button is pressed, keeps every button clear of
// the banner at the shortest screen the banner shows on: a press on the lower edge of Skip would
// otherwise open the banner's store page.
TEST(Banner, NoButtonOfAModesIntroductionReachesIntoIt) {
  for (const char* handler : {"OnPlayClassicButtonPressed", "OnPlayTimerButtonPressed", "OnPlayPlusButtonPressed",
                              "OnPlayBombPressed"}) {
    SCOPED_TRACE(handler);
    Driver d{Driver::Options{}};
    Ok(d, "start");
    Ok(d, "wait 1");
    Ok(d, std::string("click ") + handler);
    Ok(d, "wait 1");
    const json dump = Ok(d, "dump");
    const json& banner = dump["ads"]["banner"];
    ASSERT_EQ(banner["showing"], true) << banner.dump();
    const float bannerTop = banner["rect"]["top"].get<float>();
    const std::string screen = Screens(dump).back();
    ASSERT_NE(screen.find("Intro"), std::string::npos) << screen;
    const Engine::Object* canvas = Engine::Scene::Current()->FindRoot("Canvas");
    const Engine::Object* root = canvas ? canvas->FindChild(screen) : nullptr;
    ASSERT_NE(root, nullptr) << screen;
    int buttons = 0;
    for (const Engine::Button* button : root->GetComponentsInChildren<Engine::Button>()) {
      ++buttons;
      EXPECT_LE(TopAndBottomOf(button->GetObject()).second, bannerTop + 0.5f) << button->GetObject()->Path();
    }
    EXPECT_GE(buttons, 1);
  }
}

TEST(Banner, NoFillNoBanner) {
  Driver d{Driver::Options{}};
  Ok(d, "ads fill off");
  Ok(d, "start");
  Ok(d, "wait 1");
  const json banner = Ok(d, "dump")["ads"]["banner"];
  EXPECT_TRUE(banner["requested"].get<bool>());
  EXPECT_FALSE(banner["loaded"].get<bool>());
  EXPECT_FALSE(banner["showing"].get<bool>());
}

}  // namespace

namespace {

// A timer game loses no time behind a full-screen card: the rewarded card of the full trash
// holds the clock for the whole of its 5 s, and it runs again once the card has gone.
TEST(AdCard, ATimerGameLosesNoTimeWhileACardIsUp) {
  Driver d{Driver::Options{}};
  Ok(d, "pref-set Timer_playedBefore int 1");
  Ok(d, "start");
  Ok(d, "wait 0.6");
  Ok(d, "play timer");
  Ok(d, "wait 1.5");
  for (const char* slot : {"discard 1", "discard 2"}) {
    Ok(d, slot);
    Ok(d, "wait 1");
  }
  ASSERT_EQ(Ok(d, "dump")["trash"], 10);
  Ok(d, "click TrashClear");
  const double before = Ok(d, "dump")["timer"]["left"].get<double>();
  Ok(d, "wait 5.5");
  json dump = Ok(d, "dump");
  EXPECT_TRUE(dump["ads"]["rewarded"]["card"]["rewardEarned"].get<bool>());
  EXPECT_NEAR(dump["timer"]["left"].get<double>(), before, 1e-6);
  Ok(d, "click OnCloseAdPressed");
  Ok(d, "wait 2");
  dump = Ok(d, "dump");
  EXPECT_TRUE(dump["ads"]["rewarded"]["card"].is_null());
  EXPECT_NEAR(dump["timer"]["left"].get<double>(), before - 2, 0.05);
}

}  // namespace
