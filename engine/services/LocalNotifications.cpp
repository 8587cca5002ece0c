/*
 * Keeps a list of timed messages in memory and mirrors it to Prefs after each change. Scheduling
 * appends to the list; delivery, cancelling and start-up all draw the due entries through TakeDue
 * and record them with Remember, differing in whether a display is asked and how the entry is
 * marked. Open has to run before the first DeliverDue, otherwise entries that fell due between
 * runs are loaded lazily and shown as if they had just come due.
 */
#include "engine/services/LocalNotifications.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/data/Prefs.h"
#include "engine/data/TsvText.h"

namespace Engine {

namespace {

struct State {
  bool loaded = false;
  std::vector<LocalNotification> pending;
  std::vector<DeliveredNotification> delivered;
  NotificationDisplay* display = nullptr;
};

State& S() {
  static State s;
  return s;
}

// Tabs separate fields and line breaks separate records in the stored text, so either one inside a
// field would make the record unreadable.
std::string OneLine(std::string text) {
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
  return text;
}

// Each channel is clamped to 0..1 and rounded to a byte: 0.5 gives 127.5, which rounds to 128 and
// prints as 80.
std::string Hex(Color c) {
  auto byte = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  return text;
}

void Save() {
  // An empty list removes the key instead of storing an empty text.
  if (S().pending.empty())
    Prefs::DeleteKey(LocalNotifications::kStoreKey);
  else
    Prefs::SetString(LocalNotifications::kStoreKey, LocalNotifications::Serialize(S().pending));
}

void Load() {
  State& s = S();
  s.loaded = true;
  s.pending = LocalNotifications::Parse(Prefs::GetString(LocalNotifications::kStoreKey));
}

// The flag, not an empty list, marks the store as read; otherwise an empty store would be read
// again on every DeliverDue.
void EnsureLoaded() {
  if (!S().loaded) Load();
}

// Logs a delivery (`how` says how it went, if anything) and keeps it for the dump.
void Remember(const LocalNotification& n, bool shown, bool whileClosed, const std::string& how) {
  Log::Info("notification delivered at " + WallClock::FormatFixed(WallClock::ToUtc(n.due)) + " UTC" + how + ": " + n.message);
  auto& delivered = S().delivered;
  // Dropping the oldest entry before adding keeps the list at kDeliveredKept at most.
  if (delivered.size() >= LocalNotifications::kDeliveredKept) delivered.erase(delivered.begin());
  delivered.push_back({n, shown, whileClosed});
}

// Takes the pending ones due by now off the list, earliest first.
std::vector<LocalNotification> TakeDue() {
  EnsureLoaded();
  auto& pending = S().pending;
  if (pending.empty()) return {};
  const std::int64_t now = WallClock::Now();
  std::vector<LocalNotification> due;
  for (auto it = pending.begin(); it != pending.end();) {
    // With now at 100 and entries due at 120, 90 and 100, the last two are taken and 120 stays.
    if (it->due <= now) {
      due.push_back(std::move(*it));
      it = pending.erase(it);
    } else {
      ++it;
    }
  }
  // The stable sort keeps entries with the same due time in the order they were scheduled.
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.due < b.due; });
  // The shortened list is saved before the caller shows anything, so an entry is not taken a
  // second time if the run ends during delivery.
  if (!due.empty()) Save();
  return due;
}

}  // namespace

void LocalNotifications::Schedule(std::int64_t delaySeconds, const std::string& title, const std::string& message,
                                  Color iconColor, const std::string& smallIcon) {
  // Without loading first, the Save below would overwrite the entries stored by an earlier run
  // with just this one.
  EnsureLoaded();
  LocalNotification n;
  // A negative delay counts as zero, which makes the entry due at the next DeliverDue.
  n.due = WallClock::Now() + std::max<std::int64_t>(delaySeconds, 0);
  n.title = OneLine(title);
  n.message = OneLine(message);
  n.smallIcon = OneLine(smallIcon);
  n.iconColor = iconColor;
  S().pending.push_back(std::move(n));
  Save();
}

void LocalNotifications::CancelAll() {
  // Those whose time came went out on time on a phone; the player is back, so nothing pops up.
  for (const LocalNotification& n : TakeDue()) Remember(n, false, false, "");
  auto& pending = S().pending;
  if (pending.empty()) return;
  Log::Info("notifications: " + std::to_string(pending.size()) + " cancelled");
  pending.clear();
  Save();
}

void LocalNotifications::DeliverDue() {
  // Polled even when nothing is due, since results of earlier notifications may still be coming
  // in.
  if (S().display) S().display->Poll();
  for (const LocalNotification& n : TakeDue()) {
    NotificationDisplay* display = S().display;
    const bool shown = display && display->Show(n);
    Remember(n, shown, false, shown ? "" : " (not shown: no notification service)");
  }
}

void LocalNotifications::Open() {
  // Loads unconditionally, replacing whatever list is in memory with the stored one.
  Load();
  for (const LocalNotification& n : TakeDue()) Remember(n, false, true, ", while the game was closed");
}

std::vector<LocalNotification> LocalNotifications::Pending() {
  EnsureLoaded();
  return S().pending;
}

const std::vector<DeliveredNotification>& LocalNotifications::Delivered() { return S().delivered; }

void LocalNotifications::InstallDisplay(NotificationDisplay* display) { S().display = display; }

// Also clears the loaded flag, so the next call that needs the list reads the store again.
void LocalNotifications::Reset() { S() = State{}; }

std::string LocalNotifications::Serialize(const std::vector<LocalNotification>& notifications) {
  std::string text;
  for (const LocalNotification& n : notifications) {
    text += WallClock::FormatFixed(WallClock::ToUtc(n.due));
    text += '\t' + OneLine(n.title) + '\t' + OneLine(n.message) + '\t' + OneLine(n.smallIcon) + '\t' + Hex(n.iconColor) + '\n';
  }
  return text;
}

std::vector<LocalNotification> LocalNotifications::Parse(const std::string& text) {
  std::vector<LocalNotification> out;
  std::size_t start = 0;
  int lineNumber = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a line break is still read; start then passes the end of the text and
    // the loop stops.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (line.empty()) continue;
    const std::vector<std::string> f = SplitAt(line, '\t');
    const std::optional<CivilDateTime> date = f.size() == 5 ? WallClock::ParseFixed(f[0]) : std::nullopt;
    const std::optional<std::int64_t> due = date ? WallClock::FromUtc(*date) : std::nullopt;
    // The colour must be '#' and eight hex digits, nine characters in all, before it is converted.
    const bool colourReads = f.size() == 5 && f[4].size() == 9 && f[4][0] == '#' &&
                             f[4].find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!due || !colourReads) {
      Log::Error("notifications: stored line " + std::to_string(lineNumber) + " does not read; left out");
      continue;
    }
    out.push_back({*due, f[1], f[2], f[3], Color::FromHex(f[4].c_str())});
  }
  return out;
}

}  // namespace Engine
