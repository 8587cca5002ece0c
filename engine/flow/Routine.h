#pragma once
// Timed sequences as C++20 coroutines. A component starts one with StartRoutine; the sequence runs
// at once up to its first wait and is resumed by the scheduler when the wait is over.
//
//   Routine PlaceObject(Handle<Object> cell) {
//     ...;
//     co_await WaitForSeconds(0.025f);
//     co_await StartRoutine(CheckForRowColumn());  // waits for the other sequence to finish
//   }
//
// Coroutines take their parameters by value (or by handle): a reference parameter would dangle
// as soon as the caller's frame moves on. Capturing coroutine lambdas are not allowed for the same reason.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/core/Coroutine.h"

namespace Engine {

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Routine };

struct RoutineWait {
  WaitKind kind = WaitKind::None;
  double seconds = 0;
  std::uint64_t routineId = 0;
};

class Routine {
public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;  // logged; the sequence ends there
    // Frames come from blocks kept for reuse by size, so that starting a sequence in steady play
    // allocates nothing. Sequences run on the frame's one thread.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using HandleType = co::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  HandleType Release() { return std::exchange(handle_, {}); }
  bool Valid() const { return static_cast<bool>(handle_); }

private:
  explicit Routine(HandleType h) : handle_(h) {}
  HandleType handle_{};
};

namespace detail {
struct WaitAwaitable {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::HandleType h) const noexcept { h.promise().wait = wait; }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Waits the given seconds of scaled game time.
inline detail::WaitAwaitable WaitForSeconds(double seconds) { return {{WaitKind::Seconds, seconds, 0}}; }
// Waits the given seconds of real time, whatever the time scale.
inline detail::WaitAwaitable WaitForSecondsRealtime(double seconds) {
  return {{WaitKind::RealSeconds, seconds, 0}};
}
// Resumes in the next frame, at the routine step.
inline detail::WaitAwaitable NextFrame() { return {{WaitKind::NextFrame, 0, 0}}; }
// Resumes after this frame was rendered (or the next frame's, when already past that point).
inline detail::WaitAwaitable WaitForEndOfFrame() { return {{WaitKind::EndOfFrame, 0, 0}}; }

// A running (or finished) sequence. Awaiting it waits until it ends; an ended one does not wait.
class RoutineRef {
public:
  RoutineRef() = default;
  explicit RoutineRef(std::uint64_t id) : id_(id) {}
  std::uint64_t Id() const { return id_; }
  bool IsRunning() const;
  bool await_ready() const noexcept { return !IsRunning(); }
  void await_suspend(Routine::HandleType h) const noexcept { h.promise().wait = {WaitKind::Routine, 0, id_}; }
  void await_resume() const noexcept {}
  bool operator==(const RoutineRef&) const = default;

private:
  std::uint64_t id_ = 0;
};

}  // namespace Engine
