// The game's language through the driver: picked at the first start from the system, kept from
// then on, changed in the chooser, which the back key closes before anything else.
#include <gtest/gtest.h>

#include <string>

#include "app/driver/Driver.h"
#include "engine/core/Log.h"
#include "engine/data/Localization.h"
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
