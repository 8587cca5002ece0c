#pragma once
// The reminders: when the app goes to the background, eight local notifications are scheduled
// at fixed delays to bring the player back; when it comes back (and at every start) they are
// cancelled. Scheduling cancels the pending ones first, so two background notices in a row
// leave eight pending, not sixteen.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Zorvik::Plus {

class Notification : public Engine::Component {
public:
  static constexpr Engine::Color kSmallIconColor{1.0f, 0.3f, 0.15f, 1.0f};
  static constexpr const char* kSmallIcon = "bell";

  void Awake() override;
  void OnApplicationPause(bool paused) override;
  // Cancels every scheduled reminder.
  void CleanNotification();

private:
  void ScheduleAll();
};

}  // namespace Zorvik::Plus
