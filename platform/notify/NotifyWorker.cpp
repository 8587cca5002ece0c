/*
 * Runs a notification back end on one thread, with the queue, results and flags in a Shared block
 * guarded by its mutex. Submit queues a job and starts or wakes the thread; Work takes jobs
 * singly, calls the back end unlocked and stores results for TakeResults. Stop lets the queue
 * drain for the grace period, then joins the thread or abandons it.
 */
#include "platform/notify/NotifyWorker.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace Platform::Notify {

// Held by shared_ptr from both the NotifyWorker and the thread, so a detached thread can still use
// it after the NotifyWorker is gone.
struct NotifyWorker::Shared {
  std::mutex mutex;
  std::condition_variable wake;  // a job or the stop for the worker
  std::condition_variable idle;  // the worker went idle or ended
  std::deque<Engine::LocalNotification> queue;
  std::vector<NotifyResult> results;
  std::unique_ptr<NotifyBackend> backend;
  // stopping lets queued jobs finish, abandoned ends the loop at its next check, and ended is set
  // last, after the back end is destroyed.
  bool busy = false, stopping = false, abandoned = false, ended = false;
};

namespace {

void Work(const std::shared_ptr<NotifyWorker::Shared>& shared) {
  auto& s = *shared;
  // Needs no lock, being local to the thread. If Start throws it stays Unknown, so the next job
  // tries Start again.
  enum class Service { Unknown, Ready, Missing } service = Service::Unknown;
  std::unique_lock lock(s.mutex);
  for (;;) {
    s.wake.wait(lock, [&] { return !s.queue.empty() || s.stopping || s.abandoned; });
    if (s.abandoned || s.queue.empty()) break;  // stopping with nothing left, or left behind
    Engine::LocalNotification n = std::move(s.queue.front());
    s.queue.pop_front();
    s.busy = true;
    // The back end may block for long, so the lock is released; otherwise Submit and TakeResults
    // would block with it.
    lock.unlock();

    std::vector<NotifyResult> out;
    try {
      if (service == Service::Unknown) {
        std::string line;
        service = s.backend->Start(line) ? Service::Ready : Service::Missing;
        out.push_back({service == Service::Ready ? NotifyResult::Kind::Started : NotifyResult::Kind::Unavailable, "",
                       std::move(line)});
      }
      if (service == Service::Ready) {
        std::string error;
        if (s.backend->Show(n, error))
          out.push_back({NotifyResult::Kind::Shown, n.message, "desktop notifications: shown: " + n.message});
        else
          out.push_back({NotifyResult::Kind::Failed, n.message,
                         "desktop notifications: not shown: " + (error.empty() ? std::string("no reason given") : error)});
      } else {
        out.push_back({NotifyResult::Kind::Skipped, n.message, ""});
      }
    } catch (const std::exception& e) {
      out.push_back({NotifyResult::Kind::Failed, n.message, std::string("desktop notifications: not shown: ") + e.what()});
    } catch (...) {
      out.push_back({NotifyResult::Kind::Failed, n.message, "desktop notifications: not shown: unknown error"});
    }

    lock.lock();
    // Results go in under the same lock that clears busy, so whoever sees the worker idle can
    // already take them.
    for (auto& r : out) s.results.push_back(std::move(r));
    s.busy = false;
    if (s.queue.empty()) s.idle.notify_all();
  }
  // The back end goes with the thread that used it (libnotify's uninit is a call like the others).
  std::unique_ptr<NotifyBackend> backend = std::move(s.backend);
  // Destroying the back end may block too, so it happens unlocked and before ended is set; Stop's
  // grace period covers it.
  lock.unlock();
  backend.reset();
  lock.lock();
  s.ended = true;
  s.idle.notify_all();
}

}  // namespace

NotifyWorker::NotifyWorker(std::unique_ptr<NotifyBackend> backend, std::chrono::milliseconds grace)
    : shared_(std::make_shared<Shared>()), grace_(grace) {
  shared_->backend = std::move(backend);
}

NotifyWorker::~NotifyWorker() { Stop(); }

bool NotifyWorker::Stop() {
  // A repeated call returns true whatever the first one returned, so the first result is the one
  // to keep.
  if (stopped_) return true;
  stopped_ = true;
  if (!thread_.joinable()) return true;
  std::unique_lock lock(shared_->mutex);
  shared_->stopping = true;
  shared_->wake.notify_all();
  // The wait releases the mutex, which lets the worker go on draining the queue meanwhile.
  const bool ended = shared_->idle.wait_for(lock, grace_, [&] { return shared_->ended; });
  if (!ended) {
    shared_->abandoned = true;  // the rest of the queue is dropped
    shared_->queue.clear();
  }
  lock.unlock();
  if (ended)
    thread_.join();
  else
    thread_.detach();
  return ended;
}

void NotifyWorker::Submit(Engine::LocalNotification notification) {
  if (stopped_) return;
  {
    std::lock_guard lock(shared_->mutex);
    // A copy is queued because the message is needed again below if the thread cannot start.
    shared_->queue.push_back(notification);
  }
  if (thread_.joinable()) {
    shared_->wake.notify_one();
    return;
  }
  try {
    // The job is queued before the thread starts, so its first wait returns at once without a
    // wake.
    thread_ = std::thread([shared = shared_] { Work(shared); });
  } catch (const std::exception& e) {
    std::lock_guard lock(shared_->mutex);
    // Emptied so that a job reported as failed is not shown later; thread_ stays unjoinable, and
    // the next Submit tries again to start one.
    shared_->queue.clear();
    shared_->results.push_back({NotifyResult::Kind::Failed, notification.message,
                                std::string("desktop notifications: not shown: no thread for them: ") + e.what()});
  }
}

std::vector<NotifyResult> NotifyWorker::TakeResults() {
  std::lock_guard lock(shared_->mutex);
  return std::exchange(shared_->results, {});
}

bool NotifyWorker::WaitIdle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(shared_->mutex);
  // An ended worker also satisfies the wait, as no further idle signal would come.
  return shared_->idle.wait_for(lock, timeout, [&] { return (shared_->queue.empty() && !shared_->busy) || shared_->ended; });
}

}  // namespace Platform::Notify
