#include "game/services/Notification.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/services/LocalNotifications.h"
#include "game/services/NotificationConfig.h"

namespace Zorvik::Plus {

void Notification::Awake() {
  // A new run: the texts are read again, in the language of this run.
  NotificationConfig::Reset();
  CleanNotification();
}

void Notification::CleanNotification() { Engine::LocalNotifications::CancelAll(); }

void Notification::OnApplicationPause(bool paused) {
  Engine::Log::Info(std::string("OnApplicationPause") + (paused ? "True" : "False"));
  CleanNotification();
  if (paused) ScheduleAll();
}

void Notification::ScheduleAll() {
  using C = NotificationConfig;
  struct Reminder {
    int delay;
    const std::string& message;
  };
  // The order they are scheduled in; each message comes twice.
  const Reminder reminders[] = {
      {C::day3_time, C::day3_text()},     {C::day7_time, C::day7_text()},   {C::life_full_time, C::lift_full()},
      {C::next_day_time, C::next_day_text()}, {150000, C::day3_text()},     {300000, C::day7_text()},
      {40000, C::lift_full()},            {20000, C::next_day_text()},
  };
  for (const Reminder& r : reminders)
    Engine::LocalNotifications::Schedule(r.delay, C::NoticeTitle(), r.message, kSmallIconColor, kSmallIcon);
}

}  // namespace Zorvik::Plus
