#include "platform/notify/DesktopNotifications.h"

#include <libnotify/notify.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace Platform::Notify {

namespace {
// Whether a session bus is there to ask, without starting one: a notification must never make
// the game launch a bus daemon of its own.
bool SessionBusAnnounced() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}
}  // namespace

DesktopNotifications::DesktopNotifications(std::string appName, std::string iconName)
    : appName_(std::move(appName)), iconName_(std::move(iconName)) {}

DesktopNotifications::~DesktopNotifications() {
  if (state_ == State::Ready) notify_uninit();
}

bool DesktopNotifications::Available() {
  if (state_ != State::Unknown) return state_ == State::Ready;
  state_ = State::Missing;
  if (!SessionBusAnnounced()) {
    Engine::Log::Info("desktop notifications: no session bus; reminders are not shown");
    return false;
  }
  if (!notify_init(appName_.c_str())) {
    Engine::Log::Info("desktop notifications: libnotify did not start; reminders are not shown");
    return false;
  }
  char *name = nullptr, *vendor = nullptr, *version = nullptr, *specVersion = nullptr;
  if (!notify_get_server_info(&name, &vendor, &version, &specVersion)) {
    notify_uninit();
    Engine::Log::Info("desktop notifications: no notification service; reminders are not shown");
    return false;
  }
  Engine::Log::Info(std::string("desktop notifications through ") + (name ? name : "a notification service"));
  g_free(name);
  g_free(vendor);
  g_free(version);
  g_free(specVersion);
  state_ = State::Ready;
  return true;
}

bool DesktopNotifications::Show(const Engine::LocalNotification& n) {
  if (!Available()) return false;
  NotifyNotification* note = notify_notification_new(n.title.c_str(), n.message.c_str(), iconName_.c_str());
  if (!note) return false;
  notify_notification_set_app_name(note, appName_.c_str());
  GError* error = nullptr;
  const bool shown = notify_notification_show(note, &error);
  if (!shown) {
    Engine::Log::Error(std::string("desktop notifications: not shown: ") + (error ? error->message : "no reason given"));
    g_clear_error(&error);
  }
  g_object_unref(note);
  return shown;
}

}  // namespace Platform::Notify
