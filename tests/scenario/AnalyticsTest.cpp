// The analytics reports through the driver: the game starts of the main screen's mode buttons,
// the dependency check answered on the main loop, and the fallback to the secondary client when
// the primary one fails.
#include <gtest/gtest.h>

#include <string>

#include "app/driver/Driver.h"
#include "engine/core/Log.h"
#include "tests/support/DriverSteps.h"

using nlohmann::json;
using Tessera::Driver;
using Tessera::Testing::Ok;

namespace {

// Each test owns one driver, sends it text commands and reads the analytics part of the JSON dump.
// The fixture only stores preferences and leaves the app unstarted, so a test can change the
// analytics set-up before it sends "start".
class AnalyticsFlow : public ::testing::Test {
protected:
  // Marks four modes as already played, so a click takes the path of a returning player. The keys
  // must match letter for letter, the uneven "Before" and "before" included.
  void SetUp() override {
    for (const char* flag : {"Classic_playedBefore", "Timer_playedBefore", "Plus_playedbefore", "Bomb_playedbefore"})
      Ok(d, std::string("pref-set ") + flag + " int 1");
  }
  void StartApp() {
    Ok(d, "start");
    Ok(d, "wait 0.5");
    // The answer is dropped on purpose: the test counts reports exactly, so those from start-up
    // must not turn up in its next dump.
    Ok(d, "dump");  // what start-up reported
  }
  Driver d{Driver::Options{}};
};

TEST_F(AnalyticsFlow, EachModeButtonReportsItsStartWithItsWord) {
  const struct {
    const char* handler;
    const char* word;  // nullptr: the button reports nothing
  } cases[] = {{"OnPlayClassicButtonPressed", "Classic"},
               {"OnPlayTimerButtonPressed", "Time"},
               {"OnPlayPlusButtonPressed", "Plus"},
               {"OnPlayBombPressed", "Bomb"},
               {"OnPlayHexaButtonPressed", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handler);
    StartApp();
    Ok(d, std::string("click ") + c.handler);
    Ok(d, "wait 0.2");
    const json a = Ok(d, "dump")["analytics"];
    if (c.word) {
      ASSERT_EQ(a["primary"].size(), 1u) << a.dump();
      EXPECT_EQ(a["primary"][0], (json{{"event", "Start"}, {"parameter", c.word}, {"value", 1.0}}));
    } else {
      EXPECT_TRUE(a["primary"].empty()) << a.dump();
    }
    EXPECT_TRUE(a["secondary"].empty()) << a.dump();
    // All five cases share one driver, so the app has to end before the next StartApp.
    Ok(d, "quit");
  }
}

TEST_F(AnalyticsFlow, TheDependencyCheckAnswersOnTheMainLoop) {
  Ok(d, "start");
  // Taken with no wait after the start, while the check is still unanswered.
  const json before = Ok(d, "dump")["analytics"];
  EXPECT_FALSE(before["primaryReady"].get<bool>());
  Ok(d, "wait 0.2");
  const json after = Ok(d, "dump");
  EXPECT_TRUE(after["analytics"]["primaryReady"].get<bool>());
  EXPECT_EQ(after["analytics"]["dependencyStatus"], "Available");
}

TEST_F(AnalyticsFlow, AFailingPrimaryClientFallsBackToTheSecondaryAndNothingEscapes) {
  // Must precede "start", because the dependency check runs during start-up.
  Ok(d, "analytics fail on");
  Ok(d, "start");
  Ok(d, "wait 0.5");
  const json started = Ok(d, "dump");
  bool lineSeen = false;
  for (const auto& l : started["log"])
    lineSeen |= l["text"] == "Could not resolve all PrimaryAnalytics dependencies: UnavailableOther";
  EXPECT_TRUE(lineSeen) << started["log"].dump();
  EXPECT_FALSE(started["analytics"]["primaryReady"].get<bool>());

  Ok(d, "click OnPlayClassicButtonPressed");
  Ok(d, "wait 0.5");
  const json dump = Ok(d, "dump");
  const json& a = dump["analytics"];
  EXPECT_TRUE(a["primary"].empty()) << a.dump();
  ASSERT_EQ(a["secondary"].size(), 1u) << a.dump();
  EXPECT_EQ(a["secondary"][0]["event"], "PrimaryAnalytics");
  // The secondary client gets the failure as its event; the lost report's name appears only
  // somewhere inside the parameter, hence a search.
  EXPECT_NE(a["secondary"][0]["parameter"].get<std::string>().find("Start"), std::string::npos);
  // The game went on: the play screen is open.
  EXPECT_EQ(dump["screens"].back()["name"], "GamePlay");
}

}  // namespace
