#pragma once
// Reminders shown as desktop notifications through libnotify, when the session has a
// notification service. Without one (no session bus, no service answering) they are skipped:
// the first miss is logged once, and the scheduler logs each reminder as delivered all the same.
//
// Whether a session bus is announced is asked on the game thread (an environment variable and a
// file); everything that talks to the service runs on the notification thread (NotifyWorker), and
// what it reports is logged here on a later frame, from Poll.
#include <chrono>
#include <memory>
#include <string>

#include "engine/services/LocalNotifications.h"
#include "platform/notify/NotifyWorker.h"

namespace Platform::Notify {

class DesktopNotifications final : public Engine::NotificationDisplay {
public:
  // `appName` names the sender; `iconName` is the icon the desktop shows beside the text.
  DesktopNotifications(std::string appName, std::string iconName);
  // With another back end in libnotify's place (tests), and the exit's grace period.
  DesktopNotifications(std::unique_ptr<NotifyBackend> backend,
                       std::chrono::milliseconds grace = NotifyWorker::kDefaultGrace);
  // Stops the thread (see NotifyWorker) and logs what it reported last.
  ~DesktopNotifications() override;
  DesktopNotifications(const DesktopNotifications&) = delete;
  DesktopNotifications& operator=(const DesktopNotifications&) = delete;

  // True when handed to the notification thread; false when known to be skipped.
  bool Show(const Engine::LocalNotification& notification) override;
  void Poll() override;

  NotifyWorker& Worker() { return worker_; }

private:
  enum class State { Unknown, Queued, Missing } state_ = State::Unknown;
  NotifyWorker worker_;
};

}  // namespace Platform::Notify
