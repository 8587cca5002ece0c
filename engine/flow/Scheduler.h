#pragma once
// Delayed calls of named operations and running timed sequences, both owned by a component and
// both ended when it is destroyed.
//
// At the routine step of each frame: first sequences waiting for the next frame, in start order;
// then sequences waiting for seconds and due delayed calls, together, in order of due time (ties in
// the order they were scheduled). Nothing scheduled in a frame runs before the next frame.
// A wait is due once the clock reaches its time within Time::kEpsilon.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/flow/Routine.h"

namespace Engine {

class Component;

class Scheduler {
public:
  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  static Scheduler* Current();

  void Invoke(Component* owner, const std::string& name, double seconds, std::function<void()> fn);
  void CancelInvoke(const Component* owner, const std::string& name);
  void CancelInvoke(const Component* owner);
  bool IsInvoking(const Component* owner, const std::string& name) const;

  RoutineRef Start(Component* owner, Routine routine, const std::string& name);
  void Stop(const Component* owner, const std::string& name);
  void Stop(RoutineRef ref);
  void StopAll(const Component* owner);
  bool IsRunning(const Component* owner, const std::string& name) const;
  bool IsRunning(std::uint64_t id) const;
  // Runs the owner's sequences of that name to their end now, as if every wait were already
  // over, together with the sequences they wait for; sequences they start on the way run on
  // normally. For a step that must not be left half done (the app sent away). False if one of
  // them could not end within a bounded number of steps; it then runs on as before.
  bool Complete(const Component* owner, const std::string& name);

  // Everything owned by the component ends (its destruction).
  void CancelOwner(const Component* owner);
  void Clear();

  void RunDue();
  void RunEndOfFrame();

  std::size_t RunningCount() const;
  std::size_t PendingInvokeCount() const;

private:
  struct RoutineState {
    std::uint64_t id = 0;
    std::string name;
    Handle<Component> owner;
    const Component* ownerPtr = nullptr;
    Routine::HandleType coro{};
    WaitKind kind = WaitKind::None;
    double due = 0;
    std::int64_t frame = 0;     // frame in which it suspended
    std::int64_t eofFrame = 0;  // frame whose end it waits for
    std::uint64_t waitId = 0;
    std::uint64_t seq = 0;
    bool running = false;
    bool cancelled = false;
    bool dead = false;
  };
  struct InvokeEntry {
    Handle<Component> owner;
    const Component* ownerPtr = nullptr;
    std::string name;
    double due = 0;
    std::int64_t frame = 0;
    std::uint64_t seq = 0;
    std::function<void()> fn;
    bool alive = true;
  };

  void Resume(RoutineState* s);
  void Arm(RoutineState* s);
  void Finish(RoutineState* s);
  void Cancel(RoutineState* s);
  bool Complete(RoutineState* s, int& budget);
  void Sweep();
  RoutineState* FindById(std::uint64_t id) const;

  struct Due {
    double due;
    std::uint64_t seq;
    bool routine;
    std::size_t index;
  };

  std::vector<std::unique_ptr<RoutineState>> routines_;
  std::vector<std::unique_ptr<RoutineState>> spare_;  // of finished sequences, for the next ones
  std::vector<Due> due_;
  std::vector<InvokeEntry> invokes_;
  std::uint64_t nextId_ = 0;
  std::uint64_t seq_ = 0;
  int depth_ = 0;
  bool inEndOfFrame_ = false;
  bool walking_ = false;  // inside RunDue or RunEndOfFrame
};

}  // namespace Engine
