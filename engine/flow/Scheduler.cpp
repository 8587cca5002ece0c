/*
 * Keeps coroutine sequences and delayed calls and runs those that are due at two points of a
 * frame. Start resumes a sequence at once; each time it suspends, Resume either finishes it or has
 * Arm record what it waits for, and the frame steps pick it up from there. Finishing a sequence
 * immediately resumes those that awaited it. Any of this code may re-enter the scheduler, so
 * entries are only marked dead while work is in progress, and Sweep removes them once depth_ is
 * back to zero.
 */
#include "engine/flow/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace Engine {

void Routine::promise_type::unhandled_exception() noexcept {
  try {
    // Rethrows the exception being handled to learn its type. The coroutine then reaches its final
    // suspend point, so Resume sees it as done and finishes it normally.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("sequence ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("sequence ended by an unknown exception");
  }
}

namespace {

// Free coroutine frames by size class (multiples of kGrain up to kClasses of them), each block's
// first bytes linking it to the next. Larger frames go to the global heap as they come.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 64;
struct FreeFrame {
  FreeFrame* next;
};
FreeFrame*& FreeFrames(std::size_t cls) {
  static FreeFrame* lists[kClasses] = {};
  return lists[cls];
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  // Rounds up to whole grains: 64 bytes give class 1, 65 give class 2. The largest pooled frame is
  // 64 * 64 = 4096 bytes.
  const std::size_t cls = (size + kGrain - 1) / kGrain;
  if (cls == 0 || cls > kClasses) return ::operator new(size);
  FreeFrame*& head = FreeFrames(cls - 1);
  if (FreeFrame* f = head) {
    head = f->next;
    return f;
  }
  // Allocates the whole class size, not just the requested one, because the block may later serve
  // a larger frame of the same class.
  return ::operator new(cls * kGrain);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  // Must round exactly as operator new does, or a block would land in the wrong list.
  const std::size_t cls = (size + kGrain - 1) / kGrain;
  if (cls == 0 || cls > kClasses) {
    ::operator delete(frame);
    return;
  }
  FreeFrame*& head = FreeFrames(cls - 1);
  head = ::new (frame) FreeFrame{head};
}

bool RoutineRef::IsRunning() const {
  Scheduler* s = Scheduler::Current();
  // Start numbers sequences from 1, so id 0 marks a reference to nothing.
  return s && id_ != 0 && s->IsRunning(id_);
}

Scheduler* Scheduler::Current() {
  Scene* scene = Scene::Current();
  return scene ? &scene->GetScheduler() : nullptr;
}

Scheduler::~Scheduler() { Clear(); }

// Unlike Finish, this does not resume sequences that were waiting for the ones destroyed.
void Scheduler::Clear() {
  for (auto& r : routines_)
    if (r->coro && !r->running) {
      r->coro.destroy();
      r->coro = {};
    }
  routines_.clear();
  invokes_.clear();
}

// --- delayed calls ---

void Scheduler::Invoke(Component* owner, const std::string& name, double seconds, std::function<void()> fn) {
  InvokeEntry e;
  e.owner = owner;
  // The raw pointer is only compared, to match entries to their owner; the handle is what tells
  // whether the owner still exists.
  e.ownerPtr = owner;
  e.name = name;
  // A zero or negative delay is due at once, but RunDue still holds the call back until a later
  // frame.
  e.due = Time::time() + (seconds > 0 ? seconds : 0);
  e.frame = Time::frameCount();
  e.seq = ++seq_;
  e.fn = std::move(fn);
  invokes_.push_back(std::move(e));
}

void Scheduler::CancelInvoke(const Component* owner, const std::string& name) {
  // Only marks the entry: RunDue may be holding indices into invokes_, which erasing would shift.
  for (auto& e : invokes_)
    if (e.ownerPtr == owner && e.name == name) e.alive = false;
}

void Scheduler::CancelInvoke(const Component* owner) {
  for (auto& e : invokes_)
    if (e.ownerPtr == owner) e.alive = false;
}

bool Scheduler::IsInvoking(const Component* owner, const std::string& name) const {
  for (const auto& e : invokes_)
    if (e.alive && e.ownerPtr == owner && e.name == name) return true;
  return false;
}

// --- sequences ---

RoutineRef Scheduler::Start(Component* owner, Routine routine, const std::string& name) {
  if (!routine.Valid()) return {};
  // A state of a finished sequence is reused as it is: its name keeps its buffer.
  std::unique_ptr<RoutineState> state;
  if (!spare_.empty()) {
    state = std::move(spare_.back());
    spare_.pop_back();
    std::string kept = std::move(state->name);
    *state = RoutineState{};
    state->name = std::move(kept);
  } else {
    state = std::make_unique<RoutineState>();
  }
  RoutineState* s = state.get();
  s->id = ++nextId_;
  s->name.assign(name);
  s->owner = owner;
  s->ownerPtr = owner;
  // The state now owns the coroutine frame, so the routine parameter no longer destroys it on
  // return.
  s->coro = routine.Release();
  // Listed before the first resume, so the sequence can already be found, or stopped, from its own
  // first steps.
  routines_.push_back(std::move(state));
  const RoutineRef ref(s->id);
  Resume(s);  // runs at once up to its first wait
  return ref;
}

void Scheduler::Resume(RoutineState* s) {
  s->running = true;
  // Holds off Sweep while the coroutine runs, so s stays valid even if the coroutine calls back
  // into the scheduler.
  ++depth_;
  s->coro.resume();
  --depth_;
  s->running = false;
  // A sequence cancelled during its own run ends here, at its first suspension after that.
  if (s->cancelled || s->coro.done())
    Finish(s);
  else
    Arm(s);
}

void Scheduler::Arm(RoutineState* s) {
  RoutineWait w = s->coro.promise().wait;
  // Cleared so that a suspension that sets no wait reads None, and becomes a wait for the next
  // frame, rather than repeating the old wait.
  s->coro.promise().wait = {};
  s->kind = w.kind == WaitKind::None ? WaitKind::NextFrame : w.kind;
  s->frame = Time::frameCount();
  // A new number for every wait lets RunDue recognise an entry collected for an earlier one.
  s->seq = ++seq_;
  switch (s->kind) {
    case WaitKind::Seconds: s->due = Time::time() + w.seconds; break;
    case WaitKind::RealSeconds: s->due = Time::unscaledTime() + w.seconds; break;
    // Armed during the end step of frame 10, the wait is for frame 11; armed earlier in frame 10,
    // it is for frame 10 itself.
    case WaitKind::EndOfFrame: s->eofFrame = inEndOfFrame_ ? s->frame + 1 : s->frame; break;
    case WaitKind::Routine:
      s->waitId = w.routineId;
      if (!IsRunning(w.routineId)) Resume(s);  // ended in between: go straight on
      break;
    default: break;
  }
}

void Scheduler::Finish(RoutineState* s) {
  if (s->dead) return;
  // Set before the frame is destroyed, because destructors of its locals may call back and try to
  // stop this sequence again.
  s->dead = true;
  if (s->coro) {
    s->coro.destroy();
    s->coro = {};
  }
  // Whoever waited for this sequence goes on at once.
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineState* w = routines_[i].get();
    if (!w->dead && !w->running && w->kind == WaitKind::Routine && w->waitId == s->id) {
      w->kind = WaitKind::None;
      Resume(w);
    }
  }
}

void Scheduler::Cancel(RoutineState* s) {
  if (s->dead) return;
  if (s->running) {
    // A coroutine may be destroyed only while suspended, and this one is still executing.
    s->cancelled = true;  // finished when it next suspends
    return;
  }
  Finish(s);
}

Scheduler::RoutineState* Scheduler::FindById(std::uint64_t id) const {
  for (const auto& r : routines_)
    if (r->id == id && !r->dead) return r.get();
  return nullptr;
}

void Scheduler::Stop(const Component* owner, const std::string& name) {
  // Cancelling can resume waiters that start new sequences. Those with this owner and name are
  // reached by the loop and stopped too.
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineState* s = routines_[i].get();
    if (!s->dead && s->ownerPtr == owner && s->name == name) Cancel(s);
  }
}

void Scheduler::Stop(RoutineRef ref) {
  if (RoutineState* s = FindById(ref.Id())) Cancel(s);
}

void Scheduler::StopAll(const Component* owner) {
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineState* s = routines_[i].get();
    if (!s->dead && s->ownerPtr == owner) Cancel(s);
  }
}

bool Scheduler::IsRunning(const Component* owner, const std::string& name) const {
  for (const auto& r : routines_)
    if (!r->dead && !r->cancelled && r->ownerPtr == owner && r->name == name) return true;
  return false;
}

bool Scheduler::IsRunning(std::uint64_t id) const {
  const RoutineState* s = FindById(id);
  return s && !s->cancelled;
}

bool Scheduler::Complete(const Component* owner, const std::string& name) {
  // A sequence that loops forever (a wait in an endless loop) would otherwise never give back.
  int budget = 100000;
  bool ended = true;
  ++depth_;  // nothing is swept while states are walked
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineState* s = routines_[i].get();
    // Complete stands to the left of &&, so one failure does not keep the remaining matches from
    // being tried. They all draw on the same budget.
    if (!s->dead && !s->cancelled && !s->running && s->ownerPtr == owner && s->name == name)
      ended = Complete(s, budget) && ended;
  }
  --depth_;
  Sweep();
  if (!ended) Log::Error("sequence " + name + " could not be run to its end at once; it goes on as before");
  return ended;
}

bool Scheduler::Complete(RoutineState* s, int& budget) {
  // The state stays in place (nothing is swept meanwhile), so the pointer holds throughout.
  while (!s->dead) {
    // Each pass costs one unit, nested calls included. A running sequence cannot be resumed from
    // inside itself, so that also counts as failure.
    if (s->running || --budget < 0) return false;
    if (s->kind == WaitKind::Routine) {
      RoutineState* awaited = FindById(s->waitId);
      if (!awaited) {
        s->kind = WaitKind::None;
        Resume(s);
        continue;
      }
      // Its end resumes this one (Finish), which then goes on to its next wait.
      if (!Complete(awaited, budget)) return false;
      continue;
    }
    s->kind = WaitKind::None;
    Resume(s);
  }
  return true;
}

void Scheduler::CancelOwner(const Component* owner) {
  CancelInvoke(owner);
  StopAll(owner);
}

// --- frame steps ---

void Scheduler::RunDue() {
  if (walking_) return;  // once per frame: a delayed call cannot run the due list from inside it
  walking_ = true;
  const std::int64_t frame = Time::frameCount();
  ++depth_;
  // Sequences that asked for the next frame.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineState* s = routines_[i].get();
    if (!s->dead && !s->running && s->kind == WaitKind::NextFrame && s->frame < frame) {
      s->kind = WaitKind::None;
      Resume(s);
    }
  }
  // Timed waits and delayed calls, by due time.
  std::vector<Due>& due = due_;  // kept between frames: no allocation once it has grown
  due.clear();
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    const RoutineState* s = routines_[i].get();
    if (s->dead || s->running || s->frame >= frame) continue;
    // The -1 marks a state that is not waiting for a clock.
    const double now = s->kind == WaitKind::Seconds ? Time::time()
                     : s->kind == WaitKind::RealSeconds ? Time::unscaledTime() : -1;
    if (now >= 0 && now + Time::kEpsilon >= s->due) due.push_back({s->due, s->seq, true, i});
  }
  for (std::size_t i = 0; i < invokes_.size(); ++i) {
    const InvokeEntry& e = invokes_[i];
    if (e.alive && e.frame < frame && Time::time() + Time::kEpsilon >= e.due) due.push_back({e.due, e.seq, false, i});
  }
  // Entries of (due, seq) (1.0, 7), (1.0, 5) and (0.9, 9) run in the order 9, 5, 7.
  std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (const Due& d : due) {
    if (d.routine) {
      RoutineState* s = routines_[d.index].get();
      // An entry that ran before this one may have stopped the sequence or moved it on to another
      // wait; the changed seq reveals a new timed wait.
      if (s->dead || s->running || (s->kind != WaitKind::Seconds && s->kind != WaitKind::RealSeconds) || s->seq != d.seq) continue;
      s->kind = WaitKind::None;
      Resume(s);
    } else {
      InvokeEntry& e = invokes_[d.index];
      if (!e.alive) continue;
      // Marked before the call, so inside it IsInvoking no longer counts this entry, and
      // scheduling the same name again adds a fresh one.
      e.alive = false;
      if (!e.owner) continue;  // owner gone: the call goes with it
      std::function<void()> fn = std::move(e.fn);  // the entry may move while the call runs
      Scene::SafeCall(e.name.c_str(), fn);
    }
  }
  --depth_;
  walking_ = false;
  Sweep();
}

void Scheduler::RunEndOfFrame() {
  if (walking_) return;
  walking_ = true;
  const std::int64_t frame = Time::frameCount();
  // Makes Arm put new end-of-frame waits off to the next frame.
  inEndOfFrame_ = true;
  ++depth_;
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineState* s = routines_[i].get();
    // With <=, a wait whose own frame had no end step is resumed at the next one that runs.
    if (!s->dead && !s->running && s->kind == WaitKind::EndOfFrame && s->eofFrame <= frame) {
      s->kind = WaitKind::None;
      Resume(s);
    }
  }
  --depth_;
  inEndOfFrame_ = false;
  walking_ = false;
  Sweep();
}

void Scheduler::Sweep() {
  if (depth_ != 0) return;
  // Survivors are shifted down in place, which preserves start order; dead states go to spare_ for
  // Start to reuse.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    if (routines_[i]->dead)
      spare_.push_back(std::move(routines_[i]));
    else
      routines_[kept++] = std::move(routines_[i]);
  }
  routines_.resize(kept);
  std::erase_if(invokes_, [](const InvokeEntry& e) { return !e.alive; });
}

std::size_t Scheduler::RunningCount() const {
  std::size_t n = 0;
  // A cancelled sequence that has yet to suspend no longer counts.
  for (const auto& r : routines_) n += (!r->dead && !r->cancelled) ? 1 : 0;
  return n;
}

std::size_t Scheduler::PendingInvokeCount() const {
  std::size_t n = 0;
  for (const auto& e : invokes_) n += e.alive ? 1 : 0;
  return n;
}

}  // namespace Engine
