/*
 * Counts the calendar days between the previous start and this one, then stores today's date for
 * the next start to compare with. Awake lets a single component hold the instance, and Start runs
 * the update only for that one. Stored text passes through ParseDate, which cuts it to local
 * midnight, so the time of day never affects the count.
 */
#include "game/screens/DateTimeManager.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/Prefs.h"

namespace Zorvik::Plenthor {

namespace {
constexpr const char* kFirstOpenedKey = "firstOpenedDate";
constexpr const char* kLastOpenedKey = "lastOpenedDate";
}  // namespace

void DateTimeManager::Awake() {
  if (DateTimeManager* live = instance.Get(); live && live != this) {
    Engine::Object::Destroy(GetObject());
    return;
  }
  instance = this;
}

void DateTimeManager::Start() {
  if (instance.Get() != this) return;  // a second one on its way out keeps no books
  UpdateDateData();
}

std::string DateTimeManager::FormatDate(const Engine::CivilDateTime& d) { return Engine::WallClock::FormatFixed(d); }

std::optional<Engine::CivilDateTime> DateTimeManager::ParseDate(const std::string& text) {
  if (auto fixed = Engine::WallClock::ParseFixed(text)) return fixed->Midnight();
  // Converted to local time before the cut to midnight: 2026-03-29T23:30:00Z on a clock two hours
  // ahead of UTC gives 30 March.
  if (auto instant = Engine::WallClock::ParseIso(text)) return Engine::WallClock::ToLocal(*instant).Midnight();
  return std::nullopt;
}

void DateTimeManager::UpdateDateData() {
  const Engine::CivilDateTime today = Engine::WallClock::LocalNow().Midnight();
  const std::string todayText = FormatDate(today);

  const std::string first = Engine::Prefs::GetString(kFirstOpenedKey, "");
  if (first.empty()) {
    Engine::Prefs::SetString(kFirstOpenedKey, todayText);
  } else if (!ParseDate(first)) {
    Engine::Log::Error("DateTimeManager: firstOpenedDate \"" + first + "\" is not a date; today is stored instead");
    Engine::Prefs::SetString(kFirstOpenedKey, todayText);
  }

  // Stays today when no date is stored, so a first start counts 0 days.
  Engine::CivilDateTime last = today;
  if (Engine::Prefs::HasKey(kLastOpenedKey)) {
    const std::string stored = Engine::Prefs::GetString(kLastOpenedKey, "");
    if (auto parsed = ParseDate(stored))
      last = *parsed;
    else
      Engine::Log::Error("DateTimeManager: lastOpenedDate \"" + stored + "\" is not a date; it counts as today");
  }
  // Calendar days, not elapsed seconds over 86400: a day with a daylight-saving change is 23 or
  // 25 hours long and still one day.
  const std::int64_t days = today.DayNumber() - last.DayNumber();
  // The difference is clamped while still 64 bits wide, as the cast to int could otherwise change
  // its value.
  constexpr std::int64_t kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  lastOpenedDays = static_cast<int>(days > kMax ? kMax : days < kMin ? kMin : days);
  // Must follow the read above; written earlier, it would make the count 0 on every start.
  Engine::Prefs::SetString(kLastOpenedKey, todayText);
}

}  // namespace Zorvik::Plenthor
