/*
 * Puts reminders on the desktop without making the caller wait for the notification service. Show
 * checks once for a session bus and then submits to the worker, whose thread drives the libnotify
 * back end. Results come back through Poll, which logs them and records a missing service in
 * state_. Once that state is Missing, Show refuses at once and the worker gets nothing more.
 */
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
  // An address that is set but empty counts as unset, and the check falls through to the bus
  // socket in the runtime directory.
  if (address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  std::error_code ec;
  // With the error code, a failed lookup gives false instead of throwing.
  return std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

// libnotify, on the notification thread.
class LibnotifyBackend final : public NotifyBackend {
public:
  LibnotifyBackend(std::string appName, std::string iconName)
      : appName_(std::move(appName)), iconName_(std::move(iconName)) {}
  ~LibnotifyBackend() override {
    // A Start that failed has left nothing to undo, so only a completed one is matched here.
    if (started_) notify_uninit();
  }
  LibnotifyBackend(const LibnotifyBackend&) = delete;
  LibnotifyBackend& operator=(const LibnotifyBackend&) = delete;

  bool Start(std::string& line) override {
    if (!notify_init(appName_.c_str())) {
      line = "desktop notifications: libnotify did not start; reminders are not shown";
      return false;
    }
    char *name = nullptr, *vendor = nullptr, *version = nullptr, *specVersion = nullptr;
    // A successful init does not prove that a service answers; this query does. On failure the
    // init is undone here, since started_ is still false and the destructor will skip it.
    if (!notify_get_server_info(&name, &vendor, &version, &specVersion)) {
      notify_uninit();
      line = "desktop notifications: no notification service; reminders are not shown";
      return false;
    }
    line = std::string("desktop notifications through ") + (name ? name : "a notification service");
    g_free(name);
    g_free(vendor);
    g_free(version);
    g_free(specVersion);
    started_ = true;
    return true;
  }

  bool Show(const Engine::LocalNotification& n, std::string& error) override {
    NotifyNotification* note = notify_notification_new(n.title.c_str(), n.message.c_str(), iconName_.c_str());
    if (!note) {
      error = "libnotify made no notification";
      return false;
    }
    notify_notification_set_app_name(note, appName_.c_str());
    GError* gerror = nullptr;
    const bool shown = notify_notification_show(note, &gerror);
    // The text must be copied before g_clear_error frees it; that call also accepts the null left
    // by a success.
    if (!shown) error = gerror && gerror->message ? gerror->message : "no reason given";
    g_clear_error(&gerror);
    g_object_unref(note);
    return shown;
  }

private:
  std::string appName_, iconName_;
  bool started_ = false;
};
}  // namespace

DesktopNotifications::DesktopNotifications(std::string appName, std::string iconName)
    : DesktopNotifications(std::make_unique<LibnotifyBackend>(std::move(appName), std::move(iconName))) {}

DesktopNotifications::DesktopNotifications(std::unique_ptr<NotifyBackend> backend, std::chrono::milliseconds grace)
    : worker_(std::move(backend), grace) {}

DesktopNotifications::~DesktopNotifications() {
  // Stop comes before Poll, so that results from the worker's last jobs are still logged.
  const bool joined = worker_.Stop();
  Poll();
  if (!joined) Engine::Log::Info("desktop notifications: the service did not answer in time; left it behind at exit");
}

bool DesktopNotifications::Show(const Engine::LocalNotification& n) {
  if (state_ == State::Missing) return false;
  if (state_ == State::Unknown) {
    if (!SessionBusAnnounced()) {
      state_ = State::Missing;
      Engine::Log::Info("desktop notifications: no session bus; reminders are not shown");
      return false;
    }
    // Queued says only that a bus was found; the service itself may still turn out to be missing.
    state_ = State::Queued;
  }
  worker_.Submit(n);
  return true;
}

void DesktopNotifications::Poll() {
  for (const NotifyResult& r : worker_.TakeResults()) {
    // Reminders accepted before this point come back as Skipped with an empty line, so a missing
    // service is logged once, not per reminder.
    if (r.kind == NotifyResult::Kind::Unavailable) state_ = State::Missing;
    if (r.line.empty()) continue;
    if (r.kind == NotifyResult::Kind::Failed)
      Engine::Log::Error(r.line);
    else
      Engine::Log::Info(r.line);
  }
}

}  // namespace Platform::Notify
