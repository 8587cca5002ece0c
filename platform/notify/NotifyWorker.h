#pragma once
// The desktop's notification thread. Talking to the notification service means blocking D-Bus
// calls (libnotify waits up to about 25 s for an answer), so they never run on the game thread:
// the game hands each reminder to this worker and collects what happened on a later frame.
//
// One thread, started by the first Submit, working through a queue in order. The back end is
// used on that thread only. Results wait in a list until the game thread takes them; they carry
// their log line, since the engine's log is the game thread's alone.
//
// At exit the worker finishes what is queued within a grace period and is joined. If the
// service still holds it after that, it is detached: it owns everything it touches (the queue,
// the back end) and drops the rest of the queue, so it ends on its own when the call returns
// or with the process, and never reaches back into the game.
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/LocalNotifications.h"

namespace Platform::Notify {

// What talks to the notification service; every call but the destructor's is made on the worker
// thread, and the destructor runs there too once the thread has started.
class NotifyBackend {
public:
  virtual ~NotifyBackend() = default;
  // Once, before the first Show. True when a service answers; `line` says which, or why not.
  virtual bool Start(std::string& line) = 0;
  // True when the notification is on screen; else `error` says why.
  virtual bool Show(const Engine::LocalNotification& notification, std::string& error) = 0;
};

struct NotifyResult {
  // Started / Unavailable: the service's answer at the first notification; then one of the
  // others for each notification (Skipped: there is no service).
  enum class Kind { Started, Unavailable, Shown, Skipped, Failed };
  Kind kind = Kind::Shown;
  std::string message;  // the notification's message (empty for Started / Unavailable)
  std::string line;     // what to log; may be empty
};

class NotifyWorker {
public:
  static constexpr std::chrono::milliseconds kDefaultGrace{1000};

  explicit NotifyWorker(std::unique_ptr<NotifyBackend> backend, std::chrono::milliseconds grace = kDefaultGrace);
  ~NotifyWorker();
  NotifyWorker(const NotifyWorker&) = delete;
  NotifyWorker& operator=(const NotifyWorker&) = delete;

  // Queues a notification; never waits for the service.
  void Submit(Engine::LocalNotification notification);
  // What came back since the last call, in order.
  std::vector<NotifyResult> TakeResults();
  // Waits up to `timeout` until the queue is worked through; true if it was. For tests and
  // tools; the game thread never calls it.
  bool WaitIdle(std::chrono::milliseconds timeout);
  // Ends the thread: what is queued may finish within the grace period, then the thread is
  // joined; true. False when the service still held it and it was detached. Later calls, and
  // Submit after it, do nothing.
  bool Stop();

  struct Shared;

private:
  std::shared_ptr<Shared> shared_;
  std::chrono::milliseconds grace_;
  std::thread thread_;
  bool stopped_ = false;
};

}  // namespace Platform::Notify
