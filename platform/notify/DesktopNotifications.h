#pragma once
// Reminders shown as desktop notifications through libnotify, when the session has a
// notification service. Without one (no session bus, no service answering) they are skipped:
// the first miss is logged once, and the scheduler logs each reminder as delivered all the same.
#include <string>

#include "engine/services/LocalNotifications.h"

namespace Platform::Notify {

class DesktopNotifications final : public Engine::NotificationDisplay {
public:
  // `appName` names the sender; `iconName` is the icon the desktop shows beside the text.
  DesktopNotifications(std::string appName, std::string iconName);
  ~DesktopNotifications() override;
  DesktopNotifications(const DesktopNotifications&) = delete;
  DesktopNotifications& operator=(const DesktopNotifications&) = delete;

  bool Show(const Engine::LocalNotification& notification) override;

private:
  // Asked once, at the first notification: a bus to talk on and a service answering on it.
  bool Available();

  std::string appName_, iconName_;
  enum class State { Unknown, Ready, Missing } state_ = State::Unknown;
};

}  // namespace Platform::Notify
