/*
 * Holds calls with a due time until RunDue finds that time reached, then runs them outside the
 * queue. Post, RunDue, Clear and Pending share one vector, which has no lock, so they belong on
 * one thread.
 */
#include "engine/services/MainLoopQueue.h"

#include <exception>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {
struct Posted {
  double due;
  std::function<void()> call;
};
std::vector<Posted>& Queue() {
  static std::vector<Posted> q;
  return q;
}
}  // namespace

void MainLoopQueue::Post(double delaySeconds, std::function<void()> call) {
  if (!call) return;
  // A negative or NaN delay fails the comparison and counts as zero, so the call is due at the
  // next RunDue.
  Queue().push_back({Time::unscaledTime() + (delaySeconds > 0 ? delaySeconds : 0), std::move(call)});
}

void MainLoopQueue::RunDue() {
  const double now = Time::unscaledTime() + Time::kEpsilon;
  // A call may post again; take the due ones out first so that it waits for a later frame.
  std::vector<Posted> due;
  auto& q = Queue();
  for (auto it = q.begin(); it != q.end();) {
    if (it->due <= now) {
      due.push_back(std::move(*it));
      // Erasing in place keeps the waiting calls in posting order.
      it = q.erase(it);
    } else {
      ++it;
    }
  }
  for (Posted& p : due) {
    try {
      p.call();
    } catch (const std::exception& e) {
      Log::Error(std::string("a service's answer failed: ") + e.what());
    } catch (...) {
      Log::Error("a service's answer failed");
    }
  }
}

void MainLoopQueue::Clear() { Queue().clear(); }
std::size_t MainLoopQueue::Pending() { return Queue().size(); }

}  // namespace Engine
