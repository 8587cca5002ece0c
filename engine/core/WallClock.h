#pragma once
// The calendar clock the game reads for dates (first and last start, reminders). It is apart
// from the frame clock (Time): frames never move it, and a test or the driver may set it.
//
// An instant is whole seconds since 1970-01-01 00:00:00 UTC. Local dates come from the process's
// time zone (TZ), so a daylight-saving change shows as it would on the device.
#include <cstdint>
#include <optional>
#include <string>

namespace Engine {

// A local calendar date and time of day, as a person reads it.
struct CivilDateTime {
  int year = 1970, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;

  bool operator==(const CivilDateTime&) const = default;
  // Whether the fields name a real moment (month 1-12, the month's days, 0-23, 0-59, 0-59).
  bool IsValid() const;
  // Days since 1970-01-01 of the date alone, by the calendar (never by elapsed seconds).
  std::int64_t DayNumber() const;
  CivilDateTime Midnight() const { return {year, month, day, 0, 0, 0}; }
};

class WallClock {
public:
  // Now: the system's clock, or the injected instant while one is set.
  static std::int64_t Now();
  static CivilDateTime LocalNow() { return ToLocal(Now()); }

  // From now on the clock stands at `instant` until moved again.
  static void Set(std::int64_t instant);
  // Moves the clock by `seconds` (from the system's now when nothing was injected yet).
  static void Advance(std::int64_t seconds);
  // Back to the system's clock.
  static void UseSystem();
  static bool IsInjected() { return injected_.has_value(); }

  static CivilDateTime ToLocal(std::int64_t instant);
  static CivilDateTime ToUtc(std::int64_t instant);
  // The instant of a local date and time (a time skipped by a daylight-saving change is read as
  // the system reads it); nullopt when the date is not valid.
  static std::optional<std::int64_t> FromLocal(const CivilDateTime& local);
  // The instant of a UTC date and time; nullopt when the date is not valid.
  static std::optional<std::int64_t> FromUtc(const CivilDateTime& utc);

  // "YYYY-MM-DDTHH:MM:SS" (or "YYYY-MM-DD") as local time, with an optional "Z" or "+HH:MM" /
  // "-HH:MM" that makes it an exact instant. Nullopt for anything else.
  static std::optional<std::int64_t> ParseIso(const std::string& text);
  // "YYYY-MM-DDTHH:MM:SS", the form ParseIso reads as that local date and time.
  static std::string FormatIso(const CivilDateTime& date);
  // The instant as "YYYY-MM-DDTHH:MM:SSZ", in UTC.
  static std::string FormatIsoUtc(std::int64_t instant) { return FormatIso(ToUtc(instant)) + "Z"; }

  // The store's one form of a date and time, "MM/dd/yyyy HH:mm:ss", whatever the language.
  static std::string FormatFixed(const CivilDateTime& date);
  // Exactly that form, naming a real moment; nullopt for anything else.
  static std::optional<CivilDateTime> ParseFixed(const std::string& text);

private:
  static inline std::optional<std::int64_t> injected_;
};

}  // namespace Engine
