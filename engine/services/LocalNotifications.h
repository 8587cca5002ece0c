#pragma once
// Our own scheduler of local notifications (reminders). It keeps the pending ones with their due
// times in the store, so they outlive the run that scheduled them:
// - while the app runs (in the background too), one that falls due is delivered: shown through
//   the platform's display when there is one (the desktop's notification service), else only
//   logged;
// - at the next start, those that fell due while the app was not running are logged as
//   delivered, the others stay pending until the game cancels them.
// Due times are wall-clock instants (WallClock), stored in the store's date form as UTC time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

struct LocalNotification {
  std::int64_t due = 0;  // WallClock instant
  std::string title, message;
  std::string smallIcon;  // the scheduler's icon, by name
  Color iconColor;
};

struct DeliveredNotification {
  LocalNotification notification;
  bool shown = false;        // the display took it
  bool whileClosed = false;  // fell due while the app was not running; found at the next start
};

// What the device shows a notification with; the platform installs one where it has a service.
class NotificationDisplay {
public:
  virtual ~NotificationDisplay() = default;
  // True when the display took the notification: on screen now, or handed to a service that
  // reports how it went later, through Poll.
  virtual bool Show(const LocalNotification& notification) = 0;
  // Called every frame before the due ones are shown: a display that works in the background
  // logs what came back since the last frame. Must not block.
  virtual void Poll() {}
};

class LocalNotifications {
public:
  static constexpr const char* kStoreKey = "scheduledNotifications";
  // The delivered ones are remembered for the dump, the latest this many.
  static constexpr std::size_t kDeliveredKept = 32;

  // Due `delaySeconds` after the wall clock's now. Tabs and line breaks in the texts become spaces.
  static void Schedule(std::int64_t delaySeconds, const std::string& title, const std::string& message, Color iconColor,
                       const std::string& smallIcon);
  // Those due by now are delivered first (a phone would have shown them), then the rest cancelled.
  static void CancelAll();
  // Delivers every pending notification whose time has come; cheap when none is pending.
  static void DeliverDue();
  // At start-up: reads the store again; those already due count as delivered while closed.
  static void Open();

  // Pending, in the order scheduled.
  static std::vector<LocalNotification> Pending();
  static const std::vector<DeliveredNotification>& Delivered();

  static void InstallDisplay(NotificationDisplay* display);  // not owned; nullptr: none
  // Forgets everything in memory (not the store) and the display.
  static void Reset();

  // The stored form: one line per notification, tab-separated: due date, title, message, icon,
  // colour "#RRGGBBAA". Lines that do not read are logged and left out.
  static std::string Serialize(const std::vector<LocalNotification>& notifications);
  static std::vector<LocalNotification> Parse(const std::string& text);
};

}  // namespace Engine
