/*
 * Runs the tweens of the current scene. A call on Tween fills an Entry and stores it through Add,
 * and the caller gets back a TweenRef that holds only the entry's id, so each later call on the
 * ref looks the entry up again and does nothing once it is gone. Advance then walks the entries by
 * index, adds the frame's time and has Apply write the eased value to the object or hand it to the
 * callback. Callbacks may add or stop tweens during that walk, so stopped and finished entries are
 * only marked dead and are erased after the loop.
 */
#include "engine/flow/TweenSystem.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/flow/Tween.h"

namespace Engine {

TweenSystem* TweenSystem::Current() {
  Scene* scene = Scene::Current();
  return scene ? &scene->GetTweens() : nullptr;
}

// Ids start at 1, so a default TweenRef with id 0 matches no entry. The returned reference holds
// only until the next Add, which may reallocate the vector.
TweenSystem::Entry& TweenSystem::Add(Entry entry) {
  entry.id = ++nextId_;
  entry.createdFrame = Time::frameCount();
  entries_.push_back(std::move(entry));
  return entries_.back();
}

// Skips dead entries, so a tween already counts as not running inside its own completion call.
TweenSystem::Entry* TweenSystem::Find(std::uint64_t id) {
  for (auto& e : entries_)
    if (e.id == id && !e.dead) return &e;
  return nullptr;
}

namespace {
Vec3 ReadValue(TweenSystem::Kind kind, const Object* obj) {
  switch (kind) {
    case TweenSystem::Kind::MoveLocal: return obj->LocalPosition();
    case TweenSystem::Kind::MoveWorld: return obj->WorldPosition();
    case TweenSystem::Kind::Scale: return obj->LocalScale();
    case TweenSystem::Kind::Value: break;
  }
  return {};
}
}  // namespace

// Runs once, when the delay is over. A plain move reads its start here and not at creation, so it
// starts from wherever the object has got to by then.
void TweenSystem::Begin(Entry& e, Object* obj) {
  e.started = true;
  if (e.kind == Kind::Value) return;
  if (!e.fromGiven) e.from = ReadValue(e.kind, obj);
}

void TweenSystem::Apply(Entry& e, Object* obj, float eased) {
  if (e.kind == Kind::Value) {
    const float v = e.valueFrom + (e.valueTo - e.valueFrom) * eased;
    if (e.onUpdate) {
      auto fn = e.onUpdate;  // the entry may move if the callback starts tweens
      Scene::SafeCall("tween update", [&] { fn(v); });
    }
    return;
  }
  Vec3 cur = ReadValue(e.kind, obj);
  if (e.axes & AxisX) cur.x = Lerp(e.from.x, e.to.x, eased);
  if (e.axes & AxisY) cur.y = Lerp(e.from.y, e.to.y, eased);
  if (e.axes & AxisZ) cur.z = Lerp(e.from.z, e.to.z, eased);
  switch (e.kind) {
    case Kind::MoveLocal: obj->SetLocalPosition(cur); break;
    case Kind::MoveWorld: obj->SetWorldPosition(cur); break;
    case Kind::Scale: obj->SetLocalScale(cur); break;
    case Kind::Value: break;
  }
}

void TweenSystem::Advance() {
  if (depth_ > 0) return;  // once per frame: a callback cannot advance the tweens a second time
  const std::int64_t frame = Time::frameCount();
  ++depth_;
  // Entries added by callbacks lie past this count and wait for the next frame.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    bool finished = false;
    {
      // This reference must not be used after Apply, whose callback may add tweens and so
      // reallocate the vector; hence the inner block.
      Entry& e = entries_[i];
      if (e.dead || e.paused || e.createdFrame >= frame) continue;
      Object* obj = e.target.Get();
      // The owner is checked as well as the object, since a component can be destroyed while its
      // object lives on.
      if (!obj || (e.hasOwner && !e.owner)) {
        e.dead = true;
        continue;
      }
      e.elapsed += e.realtime ? Time::unscaledDeltaTime() : Time::deltaTime();
      if (!e.started) {
        // Elapsed time includes the delay, and the tolerance keeps rounding from costing an extra
        // frame.
        if (e.elapsed + Time::kEpsilon < e.delay) continue;
        Begin(e, obj);
      }
      // Time beyond the delay counts as progress: with delay 0.1, duration 0.4 and elapsed 0.2,
      // run is 0.1 and t is 0.25.
      const double run = e.elapsed - e.delay;
      // A zero or negative duration finishes on the first advance after the delay, which also
      // keeps the division below away from zero.
      finished = e.duration <= 0 || run + Time::kEpsilon >= e.duration;
      const float t = finished ? 1.0f : static_cast<float>(run / e.duration);
      if (finished) e.dead = true;  // before the callbacks, so that a Stop from inside them is harmless
      // The delay tolerance can leave run slightly below zero, so t is clamped at 0.
      Apply(e, obj, EaseValue(e.ease, t < 0 ? 0 : t));
    }
    Entry& e = entries_[i];  // re-read: callbacks may have added tweens
    // Both handles are tested again because the last update may have destroyed the object or the
    // owner.
    if (finished && e.onComplete && e.target && (!e.hasOwner || e.owner)) {
      // Moved into a local because the entry itself may move while the callback runs.
      auto fn = std::move(e.onComplete);
      e.onComplete = nullptr;
      Scene::SafeCall("tween complete", fn);
    }
  }
  --depth_;
  if (depth_ == 0) std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

// Only marks the entries, as it may be called from within Advance. A tween in its final update is
// already dead and is passed over, so its completion call still runs.
void TweenSystem::Stop(const Object* obj) {
  for (auto& e : entries_)
    if (!e.dead && e.target.Get() == obj) {
      e.dead = true;
      e.onComplete = nullptr;
    }
}

// Advance skips paused entries before adding time, so a remaining delay stands still too. Tweens
// added to the object later are not paused.
void TweenSystem::SetPaused(const Object* obj, bool paused) {
  for (auto& e : entries_)
    if (!e.dead && e.target.Get() == obj) e.paused = paused;
}

bool TweenSystem::IsTweening(const Object* obj) const {
  for (const auto& e : entries_)
    if (!e.dead && e.target.Get() == obj) return true;
  return false;
}

std::size_t TweenSystem::Count() const {
  std::size_t n = 0;
  for (const auto& e : entries_) n += e.dead ? 0 : 1;
  return n;
}

// Drops running tweens without their completion calls. The id counter goes on, so an old TweenRef
// cannot match a newer tween.
void TweenSystem::Clear() { entries_.clear(); }

// --- the public facade ---

namespace {
TweenSystem::Entry* Live(std::uint64_t id) {
  TweenSystem* ts = TweenSystem::Current();
  return ts ? ts->Find(id) : nullptr;
}

// With no scene or no object the result is an empty ref, on which the chained setters do nothing.
TweenRef AddMove(TweenSystem::Kind kind, Object* obj, Vec3 value, bool isFrom, double duration, unsigned axes) {
  TweenSystem* ts = TweenSystem::Current();
  if (!ts || !obj) return {};
  TweenSystem::Entry e;
  e.kind = kind;
  e.target = obj;
  e.axes = axes;
  e.duration = duration;
  if (isFrom) {
    e.fromGiven = true;
    e.from = value;
    // The end value has to be read before the object is moved to the start. For an object at x 300
    // and a given x of -100, `to.x` becomes 300 and the object jumps to -100.
    e.to = ReadValue(kind, obj);
    Vec3 start = e.to;
    if (axes & AxisX) start.x = value.x;
    if (axes & AxisY) start.y = value.y;
    if (axes & AxisZ) start.z = value.z;
    switch (kind) {
      case TweenSystem::Kind::MoveLocal: obj->SetLocalPosition(start); break;
      case TweenSystem::Kind::MoveWorld: obj->SetWorldPosition(start); break;
      case TweenSystem::Kind::Scale: obj->SetLocalScale(start); break;
      case TweenSystem::Kind::Value: break;
    }
  } else {
    e.to = value;
  }
  return TweenRef(ts->Add(std::move(e)).id);
}
}  // namespace

TweenRef& TweenRef::SetEase(Ease ease) {
  if (auto* e = Live(id_)) e->ease = ease;
  return *this;
}
TweenRef& TweenRef::SetDelay(double seconds) {
  if (auto* e = Live(id_)) e->delay = seconds < 0 ? 0 : seconds;
  return *this;
}
TweenRef& TweenRef::SetRealtime(bool realtime) {
  if (auto* e = Live(id_)) e->realtime = realtime;
  return *this;
}
TweenRef& TweenRef::OnComplete(std::function<void()> fn) {
  if (auto* e = Live(id_)) e->onComplete = std::move(fn);
  return *this;
}
bool TweenRef::IsRunning() const { return Live(id_) != nullptr; }
void TweenRef::Pause() {
  if (auto* e = Live(id_)) e->paused = true;
}
void TweenRef::Resume() {
  if (auto* e = Live(id_)) e->paused = false;
}
bool TweenRef::IsPaused() const {
  const auto* e = Live(id_);
  return e && e->paused;
}
void TweenRef::Cancel() {
  if (auto* e = Live(id_)) {
    e->dead = true;
    e->onComplete = nullptr;
  }
}

TweenRef Tween::MoveLocal(Object* obj, Vec3 to, double duration, unsigned axes) {
  return AddMove(TweenSystem::Kind::MoveLocal, obj, to, false, duration, axes);
}
TweenRef Tween::MoveLocalX(Object* obj, float x, double duration) {
  return AddMove(TweenSystem::Kind::MoveLocal, obj, {x, 0, 0}, false, duration, AxisX);
}
TweenRef Tween::MoveLocalY(Object* obj, float y, double duration) {
  return AddMove(TweenSystem::Kind::MoveLocal, obj, {0, y, 0}, false, duration, AxisY);
}
TweenRef Tween::MoveLocalFrom(Object* obj, Vec3 from, double duration, unsigned axes) {
  return AddMove(TweenSystem::Kind::MoveLocal, obj, from, true, duration, axes);
}
TweenRef Tween::MoveLocalXFrom(Object* obj, float x, double duration) {
  return AddMove(TweenSystem::Kind::MoveLocal, obj, {x, 0, 0}, true, duration, AxisX);
}
TweenRef Tween::Move(Object* obj, Vec3 toWorld, double duration, unsigned axes) {
  return AddMove(TweenSystem::Kind::MoveWorld, obj, toWorld, false, duration, axes);
}
TweenRef Tween::MoveFrom(Object* obj, Vec3 fromWorld, double duration, unsigned axes) {
  return AddMove(TweenSystem::Kind::MoveWorld, obj, fromWorld, true, duration, axes);
}
TweenRef Tween::Scale(Object* obj, Vec3 to, double duration, unsigned axes) {
  return AddMove(TweenSystem::Kind::Scale, obj, to, false, duration, axes);
}

// Both ends are fixed at the call, and onUpdate first runs when the tween first advances after its
// delay, not here. The owner must already be on an object, because Stop, Pause and Resume find the
// ramp through that object.
TweenRef Tween::Value(Component* owner, float from, float to, double duration, std::function<void(float)> onUpdate) {
  TweenSystem* ts = TweenSystem::Current();
  if (!ts || !owner || !owner->GetObject()) return {};
  TweenSystem::Entry e;
  e.kind = TweenSystem::Kind::Value;
  e.target = owner->GetObject();
  e.owner = owner;
  e.hasOwner = true;
  e.valueFrom = from;
  e.valueTo = to;
  e.duration = duration;
  e.onUpdate = std::move(onUpdate);
  return TweenRef(ts->Add(std::move(e)).id);
}

void Tween::Stop(Object* obj) {
  if (auto* ts = TweenSystem::Current()) ts->Stop(obj);
}
void Tween::Pause(Object* obj) {
  if (auto* ts = TweenSystem::Current()) ts->SetPaused(obj, true);
}
void Tween::Resume(Object* obj) {
  if (auto* ts = TweenSystem::Current()) ts->SetPaused(obj, false);
}
bool Tween::IsTweening(Object* obj) {
  auto* ts = TweenSystem::Current();
  return ts && ts->IsTweening(obj);
}
std::size_t Tween::Count() {
  auto* ts = TweenSystem::Current();
  return ts ? ts->Count() : 0;
}

}  // namespace Engine
