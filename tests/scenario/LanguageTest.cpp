// The game's language through the driver: picked at the first start from the system, kept from
// then on, changed in the chooser, which the back key closes before anything else.
#include <gtest/gtest.h>

#include <string>

#include "app/driver/Driver.h"
#include "engine/core/Log.h"
#include "engine/data/Localization.h"
#include "game/services/AppParseManager.h"
#include "game/services/TransManager.h"
#include "tests/support/DriverSteps.h"

using nlohmann::json;
using Tessera::Driver;
using Tessera::Testing::Logged;
using Tessera::Testing::Names;
using Tessera::Testing::Ok;
using Tessera::Testing::Screens;

namespace {

TEST(ScenarioLanguage, TheFirstStartTakesTheSystemsLanguageAndALaterStartTheStoredOne) {
  struct Case {
    const char* title;
    const char* system;
    const char* stored;  // null: nothing stored yet
    const char* current;
    const char* storedAfter;
    bool logsError;
  };
  const Case cases[] = {
      {"a fresh French system", "French", nullptr, "French", "French", false},
      {"a system language the list lacks", "Greek", nullptr, "English", "English", false},
      {"a stored lower-case english", "German", "english", "English", "english", false},
      {"a stored choice over the system's language", "German", "Spanish", "Spanish", "Spanish", false},
      {"a stored Klingon", "French", "Klingon", "English", "Klingon", true},
      {"a stored \"null\" is the first start", "French", "null", "French", "French", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Driver::Options options;
    options.systemLanguage = c.system;
    Driver d{options};
    if (c.stored) Ok(d, std::string("pref-set userlanguage string ") + c.stored);
    Ok(d, "start");
    Ok(d, "frames 2");
    const json dump = Ok(d, "dump");
    EXPECT_EQ(dump["language"]["current"], c.current);
    EXPECT_EQ(dump["language"]["stored"], c.storedAfter);
    EXPECT_EQ(Logged(dump, "stored language", "error"), c.logsError);
    // A second start keeps what the first one decided, whatever the system says now.
    Ok(d, "quit");
    EXPECT_EQ(Ok(d, "system-lang Italian")["systemLanguage"], "Italian");
    Ok(d, "start");
    Ok(d, "frames 2");
    const json again = Ok(d, "dump");
    EXPECT_EQ(again["language"]["current"], c.current);
    EXPECT_EQ(again["language"]["system"], "Italian");
  }
}

TEST(ScenarioLanguage, TheChooserSwitchesAndStoresAndBackClosesItBeforeTheQuitDialog) {
  Driver d{Driver::Options{}};
  Ok(d, "start");
  Ok(d, "frames 2");
  json dump = Ok(d, "dump");
  EXPECT_FALSE(dump["language"]["chooserOpen"].get<bool>());
  EXPECT_EQ(dump["language"]["offered"], Zorvik::Plus::TransManager::ChooserLanguages());
  EXPECT_FALSE(d.Run("lang French")["ok"].get<bool>());  // no entry can be tapped while it is closed

  Ok(d, "click BtnTrans");
  dump = Ok(d, "dump");
  EXPECT_TRUE(dump["language"]["chooserOpen"].get<bool>());
  EXPECT_EQ(Screens(dump), (Names{"MainScreen", "TranslationManager"}));

  // Each entry is written in its own language and switches at once; the chooser stays open.
  const json tap = Ok(d, "lang German");
  EXPECT_EQ(tap["language"], "German");
  EXPECT_EQ(tap["hit"], "German");  // a finger on the entry, nothing in front of it
  EXPECT_EQ(Engine::Localization::Text("BtnPlay"), "Spielen");
  Ok(d, "lang French");
  dump = Ok(d, "dump");
  EXPECT_EQ(dump["language"]["current"], "French");
  EXPECT_EQ(dump["language"]["stored"], "French");
  EXPECT_TRUE(dump["language"]["chooserOpen"].get<bool>());
  EXPECT_FALSE(d.Run("lang Klingon")["ok"].get<bool>());

  // Back closes the chooser only; the next back asks about leaving the game.
  Ok(d, "key back");
  dump = Ok(d, "dump");
  EXPECT_FALSE(dump["language"]["chooserOpen"].get<bool>());
  EXPECT_EQ(Screens(dump), (Names{"MainScreen"}));
  Ok(d, "wait 1");
  Ok(d, "key back");
  EXPECT_EQ(Screens(Ok(d, "dump")), (Names{"MainScreen", "Quit-Confirm-Game"}));

  // The choice survives a restart.
  Ok(d, "quit");
  Ok(d, "start");
  Ok(d, "frames 2");
  EXPECT_EQ(Ok(d, "dump")["language"]["current"], "French");
}

TEST(ScenarioLanguage, TheCloseButtonAndAGameOpeningOverTheChooserLeaveItReadyForNextTime) {
  Driver d{Driver::Options{}};
  Ok(d, "start");
  Ok(d, "frames 2");
  Ok(d, "click BtnTrans");
  Ok(d, "click UIHide");
  json dump = Ok(d, "dump");
  EXPECT_FALSE(dump["language"]["chooserOpen"].get<bool>());
  EXPECT_EQ(Screens(dump), (Names{"MainScreen"}));

  Ok(d, "wait 1");
  Ok(d, "click BtnTrans");
  Ok(d, "play classic");  // a game opened from elsewhere (a resume, say) while it is open
  dump = Ok(d, "dump");
  EXPECT_FALSE(dump["language"]["chooserOpen"].get<bool>());
  EXPECT_EQ(Screens(dump), (Names{"GamePlay"}));
  Ok(d, "wait 1");
  Ok(d, "key back");
  Ok(d, "wait 1");
  EXPECT_EQ(Screens(Ok(d, "dump")), (Names{"GamePlay", "Quit-Confirm-Play"}));
  ASSERT_NE(Zorvik::Plus::TransManager::instance.Get(), nullptr);
  EXPECT_FALSE(Zorvik::Plus::TransManager::instance.Get()->OfferedLanguages().empty());
}

TEST(ScenarioLanguage, ALanguageForThisRunIsNotStored) {
  struct Case {
    const char* run;
    const char* current;
  };
  const Case cases[] = {{"french", "French"}, {"Klingon", "German"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    Driver d{Driver::Options{}};
    Ok(d, "pref-set userlanguage string German");
    Zorvik::Plus::TransManager::runLanguage = c.run;
    Ok(d, "start");
    Ok(d, "frames 2");
    const json dump = Ok(d, "dump");
    EXPECT_EQ(dump["language"]["current"], c.current);
    EXPECT_EQ(dump["language"]["stored"], "German");
    Zorvik::Plus::TransManager::runLanguage.clear();
  }
}

}  // namespace

namespace {

// The maker's apps in the player's language wherever they show: the banner, the settings menu's
// entries, the link window and the rewarded card, and again after the chooser changes it.
TEST(ScenarioLanguage, TheMakersAppsShowInTheChosenLanguageAndFollowAChange) {
  const auto& apps = Zorvik::Plus::MakerApps();
  auto words = [&](const json& id, const char* language) {
    for (const auto& app : apps)
      if (app.id == id.get<std::string>()) return app.In(language);
    ADD_FAILURE() << "no app " << id;
    return Zorvik::Plus::AppWords{};
  };
  Driver d{Driver::Options{}};
  Ok(d, "seed 3");
  Ok(d, "pref-set userlanguage string Japanese");
  Ok(d, "pref-set Classic_playedBefore int 1");
  Ok(d, "start");
  Ok(d, "wait 1");
  json banner = Ok(d, "dump")["ads"]["banner"];
  ASSERT_EQ(banner["showing"], true) << banner.dump();
  EXPECT_EQ(banner["name"], words(banner["app"], "Japanese").name);
  EXPECT_EQ(banner["pitch"], words(banner["app"], "Japanese").pitch);
  EXPECT_NE(banner["name"], words(banner["app"], "English").name);  // the shipped words name it in Japanese

  Ok(d, "click OnMenuButtonPressed");
  Ok(d, "wait 1");
  const json shown = Ok(d, "dump")["apps"]["shown"];
  ASSERT_EQ(shown.size(), 4u);
  for (const json& entry : shown) EXPECT_EQ(entry["name"], words(entry["id"], "Japanese").name) << entry.dump();
  Ok(d, "click OpenLinkNotice 2");
  Ok(d, "wait 0.5");
  EXPECT_EQ(Ok(d, "dump")["apps"]["linkWindow"]["app"], words(shown[1]["id"], "Japanese").name);
  Ok(d, "key back");  // the link window, then the menu
  Ok(d, "wait 1");
  Ok(d, "key back");
  Ok(d, "wait 1");

  Ok(d, "click BtnTrans");
  Ok(d, "wait 1");
  ASSERT_EQ(Ok(d, "lang French")["language"], "French");
  banner = Ok(d, "dump")["ads"]["banner"];
  EXPECT_EQ(banner["name"], words(banner["app"], "French").name);
  EXPECT_EQ(banner["pitch"], words(banner["app"], "French").pitch);
  EXPECT_NE(banner["pitch"], words(banner["app"], "English").pitch);
  Ok(d, "click UIHide");
  Ok(d, "wait 1");

  Ok(d, "play classic");
  Ok(d, "wait 1");
  for (int i = 0; i < 3; ++i) {
    Ok(d, "discard 1");
    Ok(d, "wait 1");
  }
  Ok(d, "click TrashClear");
  Ok(d, "wait 1");
  const json card = Ok(d, "dump")["ads"]["rewarded"]["card"];
  ASSERT_TRUE(card.is_object()) << card.dump();
  EXPECT_EQ(card["name"], words(card["app"], "French").name);
  EXPECT_EQ(card["pitch"], words(card["app"], "French").pitch);
  EXPECT_FALSE(Logged(Ok(d, "dump"), "words for", "error"));
}

}  // namespace
