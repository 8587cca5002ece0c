/*
 * Drives a component's lifecycle callbacks from its own flags and its object's state, and passes
 * its delayed calls and routines to the scene's scheduler with the component as owner.
 * UpdateLifecycle compares what should be enabled with what was last announced and calls only what
 * differs. NotifyDestroy closes that cycle, after which new delayed calls and routines are
 * refused. The scheduler forwarders reach through object_ without a check, so the component must
 * be attached to an object in a scene first.
 */
#include "engine/core/Component.h"

#include "engine/core/DrawStamp.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/flow/Scheduler.h"

namespace Engine {

// The object pointer, lifecycle flags and list indices keep their defaults from the header, so a
// copy of a running component starts unattached and not yet awoken.
Component::Component(const Component& other)
    : Entity(other),
      cloner_(other.cloner_),
      enabled_(other.enabled_),
      wantsUpdate_(other.wantsUpdate_),
      wantsLateUpdate_(other.wantsLateUpdate_) {}

// No callbacks are made here, since the derived part is already gone by now; NotifyDestroy is
// where they run.
Component::~Component() {
  if (object_ && object_->scene_) {
    object_->scene_->UnregisterBehaviour(this);
    object_->scene_->GetScheduler().CancelOwner(this);
  }
}

// Before the component is attached this only stores the flag, which UpdateLifecycle reads later.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  DrawStamp::Bump();
  if (object_) UpdateLifecycle();
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroying_ && object_ && object_->activeInHierarchy_ && !object_->destroying_;
}

void Component::UpdateLifecycle() {
  if (!object_ || destroyNotified_) return;
  // A callback may delete this component, so the handle is tested after Awake and OnEnable before
  // any member is touched again.
  Handle<Component> self(this);
  if (object_->activeInHierarchy_ && !awoken_) {
    // Flags change before their callback runs, so a nested call does not repeat it. If Awake calls
    // SetEnabled(false), the inner pass finds nothing to do and the outer one, working out
    // shouldBeEnabled afterwards, skips OnEnable.
    awoken_ = true;
    Scene::SafeCall("Awake", [this] { Awake(); });
    if (!self) return;
  }
  const bool shouldBeEnabled = enabled_ && object_->activeInHierarchy_ && !destroyNotified_;
  if (shouldBeEnabled && !onEnableCalled_) {
    onEnableCalled_ = true;
    Scene::SafeCall("OnEnable", [this] { OnEnable(); });
    if (!self) return;
    // OnEnable may have disabled the component again, hence the second look at onEnableCalled_;
    // startQueued_ prevents a second queue entry.
    if (onEnableCalled_ && !started_ && !startQueued_) object_->scene_->QueueStart(this);
  } else if (!shouldBeEnabled && onEnableCalled_) {
    onEnableCalled_ = false;
    Scene::SafeCall("OnDisable", [this] { OnDisable(); });
  }
}

void Component::NotifyDestroy() {
  if (destroyNotified_) return;
  // Set ahead of the callbacks, so IsActiveAndEnabled already answers false inside OnDisable.
  destroying_ = true;
  Handle<Component> self(this);
  if (onEnableCalled_) {
    onEnableCalled_ = false;
    Scene::SafeCall("OnDisable", [this] { OnDisable(); });
    if (!self) return;
  }
  destroyNotified_ = true;
  if (awoken_) Scene::SafeCall("OnDestroy", [this] { OnDestroy(); });
  if (!self) return;
  // Cancelling comes last so that it also drops anything OnDisable scheduled.
  if (object_ && object_->scene_) object_->scene_->GetScheduler().CancelOwner(this);
}

// --- flow, forwarded to the scene's scheduler ---

void Component::Invoke(const std::string& name, double seconds, std::function<void()> fn) {
  if (destroyNotified_) return;
  object_->scene_->GetScheduler().Invoke(this, name, seconds, std::move(fn));
}

void Component::CancelInvoke(const std::string& name) { object_->scene_->GetScheduler().CancelInvoke(this, name); }
void Component::CancelInvoke() { object_->scene_->GetScheduler().CancelInvoke(this); }
bool Component::IsInvoking(const std::string& name) const {
  return object_->scene_->GetScheduler().IsInvoking(this, name);
}

RoutineRef Component::StartRoutine(Routine routine, const std::string& name) {
  // The caller gets a default RoutineRef, and the routine is dropped without being started.
  if (destroyNotified_) return {};
  return object_->scene_->GetScheduler().Start(this, std::move(routine), name);
}
void Component::StopRoutine(const std::string& name) { object_->scene_->GetScheduler().Stop(this, name); }
bool Component::CompleteRoutine(const std::string& name) { return object_->scene_->GetScheduler().Complete(this, name); }
void Component::StopRoutine(RoutineRef ref) { object_->scene_->GetScheduler().Stop(ref); }
void Component::StopAllRoutines() { object_->scene_->GetScheduler().StopAll(this); }
bool Component::IsRoutineRunning(const std::string& name) const {
  return object_->scene_->GetScheduler().IsRunning(this, name);
}

}  // namespace Engine
