#pragma once
// Components: the behaviour attached to objects. The scene calls their lifecycle at fixed moments:
//   Awake      once, when the object is first active (at creation for an active object);
//   OnEnable   each time the component becomes enabled and its object active in the hierarchy;
//   Start      once, at the start step of the first frame after it was first enabled;
//   Update / LateUpdate   each frame while enabled, active and started;
//   OnDisable  each time it stops being enabled-and-active (also before destruction);
//   OnDestroy  once, when it is destroyed (only if it was awoken);
//   OnApplicationFocus / OnApplicationPause   the platform's notices, to every enabled, active component.
// Delayed calls and timed sequences started by a component end with it.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Handle.h"
#include "engine/flow/Routine.h"

namespace Engine {

class Object;
class CloneMap;
class DrawList;
class Scene;
struct Affine;

class Component : public Entity {
public:
  Component() = default;
  Component(const Component& other);  // copies settings, never lifecycle state
  Component& operator=(const Component&) = delete;
  ~Component() override;

  Object* GetObject() const { return object_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsDestroying() const { return destroying_; }
  bool HasStarted() const { return started_; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  // After a copy of an object tree: point references at the copy's own objects (see CloneMap).
  virtual void RemapReferences(const CloneMap& /*map*/) {}
  // What the component shows this frame, added in tree order while the frame's draw list is
  // built (engine/render/DrawList.h); `world` is its object's world transform. Most show nothing.
  virtual void AddDrawItems(DrawList& /*list*/, const Affine& /*world*/) {}

  // --- delayed calls of a named operation ---
  void Invoke(const std::string& name, double seconds, std::function<void()> fn);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

  // --- timed sequences ---
  RoutineRef StartRoutine(Routine routine, const std::string& name = {});
  void StopRoutine(const std::string& name);
  void StopRoutine(RoutineRef ref);
  void StopAllRoutines();
  bool IsRoutineRunning(const std::string& name) const;
  // The named sequences run to their end now, waits skipped (see Scheduler::Complete).
  bool CompleteRoutine(const std::string& name);

  // A word the layers above may use to remember what kind of component this is (which of their
  // interfaces it implements): worked out once with a cast, then read without one. Zero until then.
  std::uint32_t& KindCache() const { return kindCache_; }

  // Set up by Object::AddComponent; not for direct use.
  template <typename T>
  void ConfigureFor();

private:
  friend class Object;
  friend class Scene;
  using Cloner = Component* (*)(const Component&);
  void UpdateLifecycle();  // Awake / OnEnable / OnDisable as activity and the enabled flag say
  void NotifyDestroy();    // OnDisable and OnDestroy before the component goes

  Object* object_ = nullptr;
  Cloner cloner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool onEnableCalled_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroying_ = false;
  bool destroyNotified_ = false;
  bool wantsUpdate_ = true;
  bool wantsLateUpdate_ = true;
  mutable std::uint32_t kindCache_ = 0;
  std::size_t behaviourIndex_ = static_cast<std::size_t>(-1);
  std::size_t updateIndex_ = static_cast<std::size_t>(-1);
  std::size_t lateUpdateIndex_ = static_cast<std::size_t>(-1);
};

template <typename T>
void Component::ConfigureFor() {
  if constexpr (std::is_copy_constructible_v<T>)
    cloner_ = [](const Component& c) -> Component* { return new T(static_cast<const T&>(c)); };
  // Components that never override Update or LateUpdate are left out of the per-frame walk.
  // (&T::Update names Component::Update exactly when no class between overrides it.)
  wantsUpdate_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
  wantsLateUpdate_ = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
}

}  // namespace Engine
