#pragma once
// The scene: owns the root objects, runs the frame loop and holds the per-frame systems.
//
// One frame, in order: time advances → input hooks (pointer, then keys) → Start for components
// enabled since the last frame → Update → due sequences and delayed calls → tweens → LateUpdate →
// render hooks → end-of-frame sequences → deferred destruction.
// Exceptions thrown by game code are caught per call and logged; none escapes a frame.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace Engine {

class Scheduler;
class TweenSystem;

enum class FramePhase { Input, Render };

class Scene {
public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene that objects are created in and that handles resolve against (one at a time).
  static Scene* Current();

  // Runs one frame of `realDelta` seconds.
  void Step(double realDelta);

  const std::vector<std::unique_ptr<Object>>& Roots() const { return roots_; }
  Object* FindRoot(const std::string& name) const;
  // "Canvas/TranslationManager": a root by name, then a path below it.
  Object* Find(const std::string& path) const;
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const;
  void ForEachObject(const std::function<void(Object*)>& fn) const;

  // The platform's notices to every enabled, active component; the scene remembers the latest,
  // so that a component enabled later can tell whether the app has the focus or is paused.
  void BroadcastFocus(bool hasFocus);
  void BroadcastPause(bool paused);
  bool HasFocus() const { return hasFocus_; }
  bool IsPaused() const { return paused_; }

  Scheduler& GetScheduler() { return *scheduler_; }
  TweenSystem& GetTweens() { return *tweens_; }

  using HookId = std::uint64_t;
  HookId AddHook(FramePhase phase, std::function<void()> fn);
  void RemoveHook(HookId id);

  // Runs `fn`, catching and logging anything thrown, with `what` naming the call in the log line.
  // A template, so that a call with a large capture is not copied into a std::function.
  template <class Fn>
  static void SafeCall(const char* what, Fn&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      LogThrown(what, e.what());
    } catch (...) {
      LogThrown(what, nullptr);
    }
  }

  std::size_t ObjectCount() const;

  // The process is killed: when this scene goes, no component hears of it (no OnDisable, no
  // OnDestroy), as when the system ends an app without warning.
  void EndWithoutNotices() { silentEnd_ = true; }

private:
  static void LogThrown(const char* what, const char* message);  // message null: not a std::exception
  friend class Object;
  friend class Component;
  void AddRoot(std::unique_ptr<Object> obj);
  std::unique_ptr<Object> DetachRoot(Object* obj);
  void RegisterBehaviour(Component* c);
  void UnregisterBehaviour(Component* c);
  void QueueStart(Component* c);
  void RunStarts();
  void RunUpdates(bool late);
  void RunHooks(FramePhase phase);
  void FlushDestroyed();

  std::vector<std::unique_ptr<Object>> roots_;
  // Every live component, in registration order, and the two per-frame walks: only those that
  // override Update or LateUpdate, in the same order. A removed one leaves a null behind until
  // the next sweep.
  struct BehaviourList {
    std::vector<Component*> items;
    std::size_t dead = 0;
    void Add(Component* c, std::size_t& index);
    void Remove(Component* c, std::size_t& index);
    void Compact(std::size_t Component::*index);
  };
  BehaviourList behaviours_, updaters_, lateUpdaters_;
  std::vector<Handle<Component>> startQueue_, starting_;
  std::vector<Handle<Object>> destroyObjects_, destroyingObjects_;
  std::vector<Handle<Component>> destroyComponents_, destroyingComponents_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<TweenSystem> tweens_;
  struct Hook {
    HookId id;
    FramePhase phase;
    std::function<void()> fn;
    bool alive;
  };
  std::vector<std::shared_ptr<Hook>> hooks_;
  std::vector<std::shared_ptr<Hook>> running_;
  HookId nextHookId_ = 0;
  Scene* previous_ = nullptr;
  bool silentEnd_ = false;
  bool stepping_ = false;
  bool hasFocus_ = true;
  bool paused_ = false;
};

template <typename T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  for (const auto& r : roots_)
    if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

}  // namespace Engine
