/*
 * Converts between instants and calendar fields, and reads and writes dates as text. Local
 * conversions go through the C library and its time zone, while the way from UTC fields to an
 * instant is plain calendar arithmetic. The parsers check digits and separators by position, leave
 * ranges to CivilDateTime::IsValid and answer nullopt on failure. An injected instant is shared by
 * the whole process and replaces the system's clock until UseSystem.
 */
#include "engine/core/WallClock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace Engine {

namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, as it indexes the table; IsValid checks the month before calling.
int DaysInMonth(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before.
  y -= m <= 2;
  // Rounds down for negative years too: -1 gives era -1, where plain division would give 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Days since March 1: March starts at 0, April at 31, May at 61.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years hold 146097 days, and 719468 moves day 0 to 1970-01-01. For 2024-03-01: era 5, yoe
  // 24, doy 0, doe 8766, so 730485 + 8766 - 719468 = 19783.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Accepts digits only, no sign or space, and writes out only on success. A range past the end of
// the text fails.
bool Digits(const std::string& s, std::size_t at, std::size_t n, int& out) {
  if (at + n > s.size()) return false;
  int v = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}

}  // namespace

bool CivilDateTime::IsValid() const {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
  if (day < 1 || day > DaysInMonth(year, month)) return false;
  return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

// Does not validate, so the fields must already form a real date.
std::int64_t CivilDateTime::DayNumber() const {
  return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
}

std::int64_t WallClock::Now() {
  if (injected_) return *injected_;
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void WallClock::Set(std::int64_t instant) { injected_ = instant; }

// Also stops a running clock: the result is injected and stands still until moved again.
void WallClock::Advance(std::int64_t seconds) { injected_ = Now() + seconds; }

void WallClock::UseSystem() { injected_.reset(); }

CivilDateTime WallClock::ToLocal(std::int64_t instant) {
  const auto t = static_cast<std::time_t>(instant);
  std::tm tm{};
  // An instant the C library cannot convert yields the default date, 1970-01-01 00:00:00.
  if (!localtime_r(&t, &tm)) return {};
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

CivilDateTime WallClock::ToUtc(std::int64_t instant) {
  const auto t = static_cast<std::time_t>(instant);
  std::tm tm{};
  if (!gmtime_r(&t, &tm)) return {};
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string WallClock::FormatIso(const CivilDateTime& d) {
  // A four-digit year needs 19 characters and the terminator; snprintf cuts off anything beyond
  // the buffer.
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute, d.second);
  return text;
}

std::string WallClock::FormatFixed(const CivilDateTime& d) {
  char text[40];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", d.month, d.day, d.year, d.hour, d.minute, d.second);
  return text;
}

std::optional<CivilDateTime> WallClock::ParseFixed(const std::string& s) {
  CivilDateTime c;
  // The length is tested first, which keeps the fixed positions in range. The month leads:
  // 03/04/2024 is March 4.
  if (s.size() != 19 || s[2] != '/' || s[5] != '/' || s[10] != ' ' || s[13] != ':' || s[16] != ':') return std::nullopt;
  if (!Digits(s, 0, 2, c.month) || !Digits(s, 3, 2, c.day) || !Digits(s, 6, 4, c.year) || !Digits(s, 11, 2, c.hour) ||
      !Digits(s, 14, 2, c.minute) || !Digits(s, 17, 2, c.second))
    return std::nullopt;
  if (!c.IsValid()) return std::nullopt;
  return c;
}

std::optional<std::int64_t> WallClock::FromLocal(const CivilDateTime& local) {
  // mktime would roll February 30 over into March instead of failing.
  if (!local.IsValid()) return std::nullopt;
  std::tm tm{};
  tm.tm_year = local.year - 1900;
  tm.tm_mon = local.month - 1;
  tm.tm_mday = local.day;
  tm.tm_hour = local.hour;
  tm.tm_min = local.minute;
  tm.tm_sec = local.second;
  tm.tm_isdst = -1;  // the zone's rule for that date decides
  const std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  return static_cast<std::int64_t>(t);
}

std::optional<std::int64_t> WallClock::FromUtc(const CivilDateTime& utc) {
  if (!utc.IsValid()) return std::nullopt;
  // 1970-01-02 01:00:00 gives 1 * 86400 + 3600 = 90000.
  return utc.DayNumber() * 86400 + utc.hour * 3600 + utc.minute * 60 + utc.second;
}

std::optional<std::int64_t> WallClock::ParseIso(const std::string& text) {
  CivilDateTime c;
  // The order matters: the length test must come before text[4] and text[7] are read.
  if (!Digits(text, 0, 4, c.year) || text.size() < 10 || text[4] != '-' || !Digits(text, 5, 2, c.month) ||
      text[7] != '-' || !Digits(text, 8, 2, c.day))
    return std::nullopt;
  // A date alone keeps the default time, midnight. With a time, hours and minutes are required and
  // seconds optional.
  std::size_t at = 10;
  if (at < text.size() && (text[at] == 'T' || text[at] == ' ')) {
    if (!Digits(text, at + 1, 2, c.hour) || text.size() < at + 6 || text[at + 3] != ':' || !Digits(text, at + 4, 2, c.minute))
      return std::nullopt;
    at += 6;
    if (at < text.size() && text[at] == ':') {
      if (!Digits(text, at + 1, 2, c.second)) return std::nullopt;
      at += 3;
    }
  }
  // No suffix means local time.
  if (at == text.size()) return FromLocal(c);
  if (text[at] == 'Z' && at + 1 == text.size()) return FromUtc(c);
  int oh = 0, om = 0;
  if ((text[at] == '+' || text[at] == '-') && text.size() == at + 6 && Digits(text, at + 1, 2, oh) && text[at + 3] == ':' &&
      Digits(text, at + 4, 2, om) && oh <= 23 && om <= 59) {
    const std::optional<std::int64_t> utc = FromUtc(c);
    if (!utc) return std::nullopt;
    // The offset is how far local time runs ahead of UTC, so it is subtracted: 12:00+02:00 gives
    // 7200 and becomes 10:00 UTC.
    const std::int64_t offset = (oh * 3600 + om * 60) * (text[at] == '+' ? 1 : -1);
    return *utc - offset;
  }
  return std::nullopt;
}

}  // namespace Engine
