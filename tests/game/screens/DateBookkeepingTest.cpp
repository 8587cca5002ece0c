// The app's date bookkeeping and the canvas fit: stored dates in their one fixed form, calendar
// days between starts on the driver's wall clock (a daylight-saving change included), the rating
// request a day later, and the canvas match by the screen's shape.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "app/driver/Driver.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/WallClock.h"
#include "engine/ui/CanvasScaler.h"
#include "game/screens/CanvasFit.h"
#include "game/screens/DateTimeManager.h"
#include "game/screens/ReviewDailogue.h"
#include "platform/headless/HeadlessDevice.h"
#include "tests/support/DriverSteps.h"

using nlohmann::json;
using Tessera::Driver;
using Tessera::Testing::Names;
using Tessera::Testing::Ok;
using Tessera::Testing::Screens;
using namespace Zorvik::Plenthor;

namespace {

// Runs the test in a time zone with daylight saving (central Europe: the clocks go forward on
// the last Sunday of March and back on the last Sunday of October), whatever the machine's.
class InTimeZone {
public:
  explicit InTimeZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~InTimeZone() {
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

private:
  std::optional<std::string> old_;
};

constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

// One start of the app at a local time: the date bookkeeping as the dump reports it.
json StartAt(Driver& d, const std::string& local) {
  Ok(d, "clock set " + local);
  Ok(d, "start");
  Ok(d, "wait 0.3");
  json dates = Ok(d, "dump")["dates"];
  Ok(d, "quit");
  return dates;
}

}  // namespace

TEST(DateBookkeeping, DatesAreReadInTheFixedFormOrIso8601AndNothingElse) {
  InTimeZone zone(kCentralEurope);
  struct Case {
    const char* text;
    std::optional<Engine::CivilDateTime> date;
  };
  const Case cases[] = {
      {"03/29/2026 00:00:00", Engine::CivilDateTime{2026, 3, 29}},
      {"02/29/2028 13:45:10", Engine::CivilDateTime{2028, 2, 29}},  // a leap day; the time of day drops
      {"2026-03-29", Engine::CivilDateTime{2026, 3, 29}},
      {"2026-03-29T23:30:00", Engine::CivilDateTime{2026, 3, 29}},
      {"2026-03-29T23:30:00Z", Engine::CivilDateTime{2026, 3, 30}},  // already the 30th in Berlin
      {"2026-03-29T00:30+02:00", Engine::CivilDateTime{2026, 3, 28}},
      {"29/03/2026 00:00:00", std::nullopt},  // the day first, as another culture writes it
      {"02/29/2027 00:00:00", std::nullopt},
      {"3/29/2026 12:00:00 AM", std::nullopt},
      {"29.03.2026 00:00:00", std::nullopt},
      {"12/24/2026", std::nullopt},
      {"2026-13-01", std::nullopt},
      {"2026-03-29T25:00", std::nullopt},
      {"", std::nullopt},
      {"yesterday", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<Engine::CivilDateTime> read = DateTimeManager::ParseDate(c.text);
    ASSERT_EQ(read.has_value(), c.date.has_value());
    if (read) {
      EXPECT_EQ(*read, *c.date);
    }
  }
  EXPECT_EQ(DateTimeManager::FormatDate({2026, 3, 9, 0, 0, 0}), "03/09/2026 00:00:00");
}

TEST(DateBookkeeping, TheDumpsIsoDatesAreWhatTheClockReadsBack) {
  InTimeZone zone(kCentralEurope);
  const struct {
    std::int64_t instant;
    const char* utc;
    const char* local;
  } cases[] = {
      {0, "1970-01-01T00:00:00Z", "1970-01-01T01:00:00"},
      {1772366400, "2026-03-01T12:00:00Z", "2026-03-01T13:00:00"},
      {1782863999, "2026-06-30T23:59:59Z", "2026-07-01T01:59:59"},  // summer time: two hours ahead
      {1835395200, "2028-02-29T00:00:00Z", "2028-02-29T01:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utc);
    EXPECT_EQ(Engine::WallClock::FormatIsoUtc(c.instant), c.utc);
    EXPECT_EQ(Engine::WallClock::FormatIso(Engine::WallClock::ToLocal(c.instant)), c.local);
    EXPECT_EQ(Engine::WallClock::ParseIso(c.utc), c.instant);
    EXPECT_EQ(Engine::WallClock::ParseIso(c.local), c.instant);
  }
  Engine::Log::SetEcho(false);
  Driver d{Driver::Options{}};
  EXPECT_EQ(Ok(d, "clock set 2026-03-01T12:00:00Z")["clock"]["now"], "2026-03-01T13:00:00");
}

TEST(DateBookkeeping, DaysBetweenStartsAreCalendarDaysAcrossDaylightSavingChanges) {
  InTimeZone zone(kCentralEurope);
  Engine::Log::SetEcho(false);
  Driver d{Driver::Options{}};

  json dates = StartAt(d, "2026-03-20T09:00:00");
  EXPECT_EQ(dates["firstOpenedDate"], "03/20/2026 00:00:00");
  EXPECT_EQ(dates["lastOpenedDate"], "03/20/2026 00:00:00");
  EXPECT_EQ(dates["lastOpenedDays"], 0);

  struct Start {
    const char* at;
    int days;
  };
  const Start starts[] = {
      {"2026-03-20T23:59:00", 0},  // again the same day
      {"2026-03-21T00:01:00", 1},
      {"2026-03-28T08:00:00", 7},
      // 28 March 00:00 to 29 March 23:30 is 46.5 hours, the clocks having gone forward: one day.
      {"2026-03-29T23:30:00", 1},
      {"2026-03-30T00:10:00", 1},  // 23 hours and 10 minutes after the stored midnight
      {"2026-10-24T12:00:00", 208},
      {"2026-10-25T23:30:00", 1},  // a 25-hour day
      {"2026-10-20T10:00:00", -5},  // the clock was set back
  };
  for (const Start& s : starts) {
    SCOPED_TRACE(s.at);
    dates = StartAt(d, s.at);
    EXPECT_EQ(dates["lastOpenedDays"], s.days);
    EXPECT_EQ(dates["firstOpenedDate"], "03/20/2026 00:00:00");
  }
  EXPECT_EQ(dates["lastOpenedDate"], "10/20/2026 00:00:00");
}

TEST(DateBookkeeping, AnUnreadableStoredDateCountsAsTodayAndIsWrittenAgain) {
  Engine::Log::SetEcho(false);
  Driver d{Driver::Options{}};
  Ok(d, "pref-set lastOpenedDate string 24.12.2026 08:00");
  Ok(d, "pref-set firstOpenedDate string garbage");
  json dates = StartAt(d, "2026-12-24T10:00:00");
  EXPECT_EQ(dates["lastOpenedDays"], 0);
  EXPECT_EQ(dates["lastOpenedDate"], "12/24/2026 00:00:00");
  EXPECT_EQ(dates["firstOpenedDate"], "12/24/2026 00:00:00");
  // A date in ISO form, as another tool may have written it, is read and kept.
  Ok(d, "pref-set firstOpenedDate string 2026-01-02");
  Ok(d, "pref-set lastOpenedDate string 2026-12-20T08:00:00");
  dates = StartAt(d, "2026-12-24T10:00:00");
  EXPECT_EQ(dates["lastOpenedDays"], 4);
  EXPECT_EQ(dates["firstOpenedDate"], "2026-01-02");
}

TEST(DateBookkeeping, TheRatingRequestOpensOnAStartADayLaterUntilThePlayerAgreed) {
  Engine::Log::SetEcho(false);
  Driver d{Driver::Options{}};
  auto screensAt = [&](const std::string& local) {
    Ok(d, "clock set " + local);
    Ok(d, "start");
    Ok(d, "wait 0.3");
    const Names screens = Screens(Ok(d, "dump"));
    return screens;
  };
  EXPECT_EQ(screensAt("2026-05-01T10:00:00"), Names{"MainScreen"});  // first start
  Ok(d, "quit");
  EXPECT_EQ(screensAt("2026-05-01T18:00:00"), Names{"MainScreen"});  // the same day
  Ok(d, "quit");
  EXPECT_EQ(screensAt("2026-05-02T08:00:00"), (Names{"MainScreen", "ReviewScreen"}));
  Ok(d, "wait 0.6");
  Ok(d, "click OnYesButtonPressed");
  EXPECT_EQ(Ok(d, "dump")["urls"], json::array({ReviewDailogue::StorePageUrl}));
  Ok(d, "quit");
  EXPECT_EQ(screensAt("2026-05-09T08:00:00"), Names{"MainScreen"});
}

TEST(DateBookkeeping, TheClockCommandMovesTheWallClockOnlyAndRefusesBadDates) {
  Engine::Log::SetEcho(false);
  Driver d{Driver::Options{}};
  EXPECT_EQ(Ok(d, "clock set 2026-03-01T12:00:00Z")["clock"]["instant"], 1772366400);
  EXPECT_EQ(Ok(d, "clock advance 90")["clock"]["instant"], 1772366490);
  EXPECT_EQ(Ok(d, "clock advance -3600")["clock"]["instant"], 1772362890);
  for (const char* bad : {"clock set 2026-02-30", "clock set tomorrow", "clock advance soon", "clock advance 1e30",
                          "clock wind 5", "clock set"})
    EXPECT_FALSE(d.Run(bad)["ok"].get<bool>()) << bad;
  Ok(d, "start");
  const double before = Ok(d, "dump")["time"].get<double>();
  Ok(d, "clock advance 86400");
  EXPECT_EQ(Ok(d, "dump")["time"].get<double>(), before);  // the frame clock stands
}

TEST(CanvasFitTest, ATallerScreenMatchesTheWidthAWiderOneTheHeightAndNoScreenKeepsTheMatch) {
  Platform::Headless::HeadlessDevice device;
  Engine::Services::Install(&device);
  Engine::Scene scene;
  Engine::Object* canvas = Engine::Object::Create("Canvas");
  auto* scaler = canvas->AddComponent<Engine::CanvasScaler>();
  scaler->referenceResolution = {1080, 1920};
  auto* fit = canvas->AddComponent<CanvasFit>();
  fit->GameCanvas = scaler;
  struct Case {
    Engine::Vec2 screen;
    float match;
  };
  const Case cases[] = {
      {{1080, 2340}, 0},  // 2.17 > 1.78: a tall phone
      {{1536, 2048}, 1},  // 1.33: a tablet
      {{0, 0}, 1},        // a minimised window: the last match stays
      {{1080, 1920}, 0},  // the reference itself
      {{800, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.x) + " x " + std::to_string(c.screen.y));
    device.screenSize = c.screen;
    fit->SetCanvasBySize();
    EXPECT_EQ(scaler->matchWidthOrHeight, c.match);
  }
  Engine::Services::Install(nullptr);
}

TEST(ReviewStorePage, OnlyAStoresHttpsPageIsOpened) {
  struct Case {
    const char* url;
    bool opened;
  };
  const Case cases[] = {
      {"https://play.google.com/store/apps/details?id=games.tessera.blocks", true},
      {"https://apps.apple.com/app/id123", true},
      {"http://play.google.com/store/apps/details?id=x", false},
      {"https://play.google.com.evil.example/x", false},
      {"https://play.google.com@evil.example/", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"https://play.google.com/store apps", false},
      {"https://play.google.com/\n", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ReviewDailogue::IsStorePageUrl(c.url), c.opened) << c.url;
}

#ifndef NDEBUG
#include "engine/data/MemoryPrefsBackend.h"
#include "engine/data/Prefs.h"
#include "game/screens/DeletAllPrefs.h"

// Only development builds have it; there a scene that carries it starts from an empty store.
TEST(DeletAllPrefsTest, ItEmptiesTheStoreAtItsStart) {
  auto disk = std::make_shared<Engine::PrefEntries>();
  Engine::Prefs::Use(std::make_unique<Engine::MemoryPrefsBackend>(disk));
  Engine::Prefs::SetInt("bestscore_classic", 900);
  Engine::Prefs::Flush();
  {
    Engine::Scene scene;
    Engine::Object::Create("Wiper")->AddComponent<DeletAllPrefs>();
    scene.Step(1.0 / 60);
  }
  EXPECT_FALSE(Engine::Prefs::HasKey("bestscore_classic"));
  EXPECT_TRUE(disk->empty());
  Engine::Prefs::Close();
}
#endif
