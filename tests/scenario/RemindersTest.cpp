// The reminders through the driver: eight scheduled when the app goes to the background, in
// their order and with the table's texts, delivered by the wall clock and cancelled on return;
// kept in the store across a close, sorted out at the next start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/driver/Driver.h"
#include "engine/data/Localization.h"
#include "tests/support/DriverSteps.h"

using nlohmann::json;
using Tessera::Driver;
using Tessera::Testing::Logged;
using Tessera::Testing::Ok;

namespace {

std::vector<long long> SecondsLeft(const json& dump) {
  std::vector<long long> in;
  for (const auto& r : dump["reminders"]["pending"]) in.push_back(r["in"].get<long long>());
  return in;
}

void Start(Driver& d) {
  Ok(d, "clock set 2027-01-03T10:00:00Z");
  Ok(d, "start");
  Ok(d, "frames 2");
}

TEST(ScenarioReminders, BackgroundThenReturnAfterTwoHoursDeliversOneAndCancelsSeven) {
  Driver d{Driver::Options{}};
  d.Device().systemLanguage = "French";
  Start(d);
  Ok(d, "pause 1");
  json dump = Ok(d, "dump");
  EXPECT_TRUE(Logged(dump, "OnApplicationPauseTrue"));
  const std::vector<long long> order = {259200, 604800, 4500, 86400, 150000, 300000, 40000, 20000};
  EXPECT_EQ(SecondsLeft(dump), order);
  const json& pending = dump["reminders"]["pending"];
  ASSERT_EQ(pending.size(), 8u);
  EXPECT_EQ(pending[0]["due"], "2027-01-06T10:00:00Z");
  // The texts of the language of the run, each message twice.
  ASSERT_EQ(Engine::Localization::CurrentLanguage(), "French");
  const auto text = [](const char* key) { return Engine::Localization::Text(key); };
  const char* messages[] = {"Notice03", "Notice04", "Notice01", "Notice02", "Notice03", "Notice04", "Notice01", "Notice02"};
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(pending[i]["message"], text(messages[i])) << i;
    EXPECT_EQ(pending[i]["title"], text("NoticeTitle"));
  }
  EXPECT_TRUE(dump["prefs"].contains("scheduledNotifications"));  // the scheduler keeps them in the store

  // Two hours in the background, the game still running: the one at 1 h 15 min falls due.
  Ok(d, "clock advance 7200");
  Ok(d, "frames 1");
  dump = Ok(d, "dump");
  ASSERT_EQ(dump["reminders"]["delivered"].size(), 1u);
  EXPECT_EQ(dump["reminders"]["delivered"][0]["message"], text("Notice01"));
  EXPECT_EQ(dump["reminders"]["delivered"][0]["due"], "2027-01-03T11:15:00Z");
  EXPECT_EQ(dump["reminders"]["pending"].size(), 7u);

  Ok(d, "pause 0");
  dump = Ok(d, "dump");
  EXPECT_TRUE(Logged(dump, "OnApplicationPauseFalse"));
  EXPECT_TRUE(Logged(dump, "7 cancelled"));
  EXPECT_TRUE(dump["reminders"]["pending"].empty());
  EXPECT_EQ(dump["reminders"]["delivered"].size(), 1u);
  EXPECT_FALSE(dump["prefs"].contains("scheduledNotifications"));
}

TEST(ScenarioReminders, TwoBackgroundNoticesInARowLeaveEightPendingFromTheSecond) {
  Driver d{Driver::Options{}};
  Start(d);
  Ok(d, "pause 1");
  Ok(d, "clock advance 600");
  Ok(d, "pause 1");
  const json dump = Ok(d, "dump");
  EXPECT_EQ(SecondsLeft(dump), (std::vector<long long>{259200, 604800, 4500, 86400, 150000, 300000, 40000, 20000}));
}

TEST(ScenarioReminders, ClosedFromTheBackgroundTheNextStartDeliversThoseDueAndCancelsTheRest) {
  Driver d{Driver::Options{}};
  Start(d);
  Ok(d, "pause 1");
  Ok(d, "quit");
  // Two days later: 1 h 15 min, 5 h 33 min, 11 h 6 min, 1 day and 41 h 40 min have passed.
  Ok(d, "clock advance 172800");
  Ok(d, "start");
  Ok(d, "frames 1");
  const json dump = Ok(d, "dump");
  const json& delivered = dump["reminders"]["delivered"];
  ASSERT_EQ(delivered.size(), 5u);
  for (const auto& r : delivered) {
    EXPECT_TRUE(r["whileClosed"].get<bool>());
    EXPECT_FALSE(r["shown"].get<bool>());
  }
  EXPECT_EQ(delivered[0]["due"], "2027-01-03T11:15:00Z");  // earliest first
  EXPECT_TRUE(Logged(dump, "3 cancelled"));
  EXPECT_TRUE(dump["reminders"]["pending"].empty());
}

// The texts are taken once per run: a language chosen later in the run reaches the reminders at
// the next start.
TEST(ScenarioReminders, TheTextsStayInTheRunsFirstLanguageUntilTheNextStart) {
  Driver d{Driver::Options{}};
  d.Device().systemLanguage = "French";
  Start(d);
  Ok(d, "pause 1");
  const std::string french = Ok(d, "dump")["reminders"]["pending"][0]["message"];
  Ok(d, "pause 0");
  Ok(d, "wait 1.1");
  Ok(d, "click BtnTrans");
  Ok(d, "lang German");
  Ok(d, "pause 1");
  EXPECT_EQ(Ok(d, "dump")["reminders"]["pending"][0]["message"], french);
  Ok(d, "pause 0");
  Ok(d, "quit");
  Ok(d, "start");
  Ok(d, "frames 2");
  Ok(d, "pause 1");
  const json dump = Ok(d, "dump");
  EXPECT_EQ(dump["language"]["current"], "German");
  EXPECT_EQ(dump["reminders"]["pending"][0]["message"], Engine::Localization::Text("Notice03"));
  EXPECT_NE(dump["reminders"]["pending"][0]["message"], french);
}

}  // namespace
