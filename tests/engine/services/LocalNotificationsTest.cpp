// The scheduler's stored form: what it writes reads back the same, and stored lines that do
// not read (an edited or damaged store) are left out with a log line, never a crash.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/data/Prefs.h"
#include "engine/services/LocalNotifications.h"

namespace {

using Engine::LocalNotification;
using Engine::LocalNotifications;

TEST(LocalNotifications, TheStoredFormReadsBackAndTextsStayOnOneLine) {
  Engine::WallClock::Set(*Engine::WallClock::ParseIso("2027-01-03T10:00:00Z"));
  LocalNotifications::Schedule(4500, "Title\twith a tab", "Two\nlines", {1.0f, 0.3f, 0.15f, 1.0f}, "bell");
  const std::string stored = Engine::Prefs::GetString(LocalNotifications::kStoreKey);
  EXPECT_EQ(stored, "01/03/2027 11:15:00\tTitle with a tab\tTwo lines\tbell\t#FF4D26FF\n");
  const auto back = LocalNotifications::Parse(stored);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].due, Engine::WallClock::Now() + 4500);
  EXPECT_EQ(back[0].message, "Two lines");
  EXPECT_NEAR(back[0].iconColor.g, 0.3f, 0.003f);
  Engine::WallClock::UseSystem();
}

TEST(LocalNotifications, StoredLinesThatDoNotReadAreLeftOut) {
  const std::string good = "01/03/2027 11:15:00\tT\tM\tbell\t#FF4D26FF";
  const char* bad[] = {
      "garbage",
      "13/03/2027 11:15:00\tT\tM\tbell\t#FF4D26FF",  // no 13th month
      "01/03/2027 11:15:00\tT\tM\tbell",             // a field short
      "01/03/2027 11:15:00\tT\tM\tbell\t#FF4D26FF\textra",
      "01/03/2027 11:15:00\tT\tM\tbell\tred",
  };
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    Engine::Log::Clear();
    const auto read = LocalNotifications::Parse(std::string(line) + "\n" + good + "\n\n");
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].title, "T");
    EXPECT_TRUE(Engine::Log::Contains("does not read", Engine::LogLevel::Error));
  }
}

}  // namespace
