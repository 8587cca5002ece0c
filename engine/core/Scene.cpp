/*
 * Runs the game frame by frame and owns the root objects those frames work on. Step takes hooks,
 * starts, updates, sequences and tweens in a fixed order and leaves queued destruction to the end.
 * Components sit in lists where removal blanks a slot instead of shifting the rest, so walks by
 * index survive game code that adds or removes components. Constructing a scene makes it current
 * and destroying it restores the previous one, so nested scenes must end in reverse order of
 * creation.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <exception>

#include "engine/core/DrawStamp.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/flow/Scheduler.h"
#include "engine/flow/TweenSystem.h"

namespace Engine {

namespace {
Scene*& CurrentScene() {
  static Scene* current = nullptr;
  return current;
}
}  // namespace

Scene::Scene() : scheduler_(std::make_unique<Scheduler>()), tweens_(std::make_unique<TweenSystem>()) {
  previous_ = CurrentScene();
  CurrentScene() = this;
  Time::Reset();
  Input::Reset();
  DrawStamp::Bump();  // a new scene may take the freed one's address
}

Scene::~Scene() {
  DrawStamp::Bump();
  // Everything still alive gets its disable and destroy notices, then goes.
  if (!silentEnd_)
    for (std::size_t i = 0; i < roots_.size(); ++i) roots_[i]->NotifyDestroy();
  scheduler_->Clear();  // no sequence may resume while its owner is being freed
  while (!roots_.empty()) roots_.pop_back();
  // Drops anything scheduled while the roots were being freed.
  scheduler_->Clear();
  tweens_->Clear();
  // Restored last, so Current() still answers this scene while destroy notices and object
  // destructors run.
  CurrentScene() = previous_;
}

Scene* Scene::Current() { return CurrentScene(); }

void Scene::LogThrown(const char* what, const char* message) {
  if (message)
    Log::Error(std::string(what) + " threw: " + message);
  else
    Log::Error(std::string(what) + " threw an unknown exception");
}

void Scene::Step(double realDelta) {
  // A nested frame would clear starting_ and running_ while the outer frame is still walking them.
  if (stepping_) {
    Log::Error("Scene: a frame was asked for from inside a frame; ignored");
    return;
  }
  stepping_ = true;
  // Resets the flag on every way out, exceptions included; if it stayed set, each later frame
  // would be refused.
  struct EndOfStep {
    bool& stepping;
    ~EndOfStep() { stepping = false; }
  } endOfStep{stepping_};
  Time::Advance(realDelta);
  Input::BeginFrame();
  RunHooks(FramePhase::Input);
  // Before the updates, so a component enabled since the last frame gets Start and its first
  // Update in the same frame.
  RunStarts();
  RunUpdates(false);
  scheduler_->RunDue();
  tweens_->Advance();
  RunUpdates(true);
  RunHooks(FramePhase::Render);
  scheduler_->RunEndOfFrame();
  FlushDestroyed();
}

// --- roots ---

void Scene::AddRoot(std::unique_ptr<Object> obj) {
  obj->parent_ = nullptr;
  obj->scene_ = this;
  roots_.push_back(std::move(obj));
  DrawStamp::Bump();
}

// Passes ownership to the caller: dropping the result frees the object. Returns null when obj is
// not a root.
std::unique_ptr<Object> Scene::DetachRoot(Object* obj) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it)
    if (it->get() == obj) {
      // Moved out first, since erasing an owning slot would free the object.
      auto owned = std::move(*it);
      roots_.erase(it);
      DrawStamp::Bump();
      return owned;
    }
  return nullptr;
}

// The first match in root order wins. Roots awaiting destruction are passed over, so a replacement
// of the same name is found at once.
Object* Scene::FindRoot(const std::string& name) const {
  for (const auto& r : roots_)
    if (r->Name() == name && !r->IsDestroying()) return r.get();
  return nullptr;
}

Object* Scene::Find(const std::string& path) const {
  // "Canvas/Panel/Title" looks up the root "Canvas", then "Panel/Title" below it. Without a slash
  // the whole path is the root's name.
  const std::size_t slash = path.find('/');
  Object* root = FindRoot(path.substr(0, slash));
  if (!root || slash == std::string::npos) return root;
  return root->Find(path.substr(slash + 1));
}

void Scene::ForEachObject(const std::function<void(Object*)>& fn) const {
  // The size is read again each round, so roots added by fn are visited too. fn must not detach
  // roots: the later ones would shift down and one be missed.
  for (std::size_t i = 0; i < roots_.size(); ++i) roots_[i]->ForEachDescendant(fn, true);
}

std::size_t Scene::ObjectCount() const {
  std::size_t n = 0;
  ForEachObject([&](Object*) { ++n; });
  return n;
}

// --- notices ---

void Scene::BroadcastFocus(bool hasFocus) {
  // Stored before the calls, so a handler that asks HasFocus() gets the new state.
  hasFocus_ = hasFocus;
  // Components registered by a handler fall beyond this count and are not notified.
  const std::size_t n = behaviours_.items.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = behaviours_.items[i];
    if (c && c->IsActiveAndEnabled()) SafeCall("OnApplicationFocus", [&] { c->OnApplicationFocus(hasFocus); });
  }
}

void Scene::BroadcastPause(bool paused) {
  paused_ = paused;
  const std::size_t n = behaviours_.items.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = behaviours_.items[i];
    if (c && c->IsActiveAndEnabled()) SafeCall("OnApplicationPause", [&] { c->OnApplicationPause(paused); });
  }
}

// --- hooks ---

Scene::HookId Scene::AddHook(FramePhase phase, std::function<void()> fn) {
  // Ids start at 1, so 0 never names a hook.
  hooks_.push_back(std::make_shared<Hook>(Hook{++nextHookId_, phase, std::move(fn), true}));
  return nextHookId_;
}

void Scene::RemoveHook(HookId id) {
  // running_ may still hold this hook, so erasing it from hooks_ alone would not stop it in the
  // current pass.
  for (auto& h : hooks_)
    if (h->id == id) h->alive = false;
  std::erase_if(hooks_, [id](const std::shared_ptr<Hook>& h) { return h->id == id; });
}

void Scene::RunHooks(FramePhase phase) {
  // A hook may add or remove hooks while this runs: the pass holds its own references (the
  // list keeps its capacity from frame to frame), and a hook removed meanwhile is skipped.
  running_.clear();
  // Hooks added during the pass are not in running_. One for the same phase first runs next frame,
  // but a Render hook added by an Input hook still runs in this one.
  for (const auto& h : hooks_)
    if (h->phase == phase) running_.push_back(h);
  for (std::size_t i = 0; i < running_.size(); ++i)
    if (running_[i]->alive) SafeCall("frame hook", running_[i]->fn);
  running_.clear();
}

// --- behaviours ---

void Scene::BehaviourList::Add(Component* c, std::size_t& index) {
  index = items.size();
  items.push_back(c);
}

void Scene::BehaviourList::Remove(Component* c, std::size_t& index) {
  // A removed component's index is the largest size_t, which fails the range check, so removing it
  // twice does nothing and dead is not counted twice.
  if (index < items.size() && items[index] == c) {
    items[index] = nullptr;
    ++dead;
  }
  index = static_cast<std::size_t>(-1);
}

void Scene::BehaviourList::Compact(std::size_t Component::*index) {
  // Sweeps only when more than 64 slots, and more than a quarter of the list, are dead: 100 of 400
  // stay, 101 of 400 are swept.
  if (dead <= 64 || dead * 4 <= items.size()) return;
  std::erase(items, nullptr);
  // Survivors keep their order but change position; without new indices Remove would no longer
  // find them.
  for (std::size_t i = 0; i < items.size(); ++i) items[i]->*index = i;
  dead = 0;
}

void Scene::RegisterBehaviour(Component* c) {
  behaviours_.Add(c, c->behaviourIndex_);
  if (c->wantsUpdate_) updaters_.Add(c, c->updateIndex_);
  if (c->wantsLateUpdate_) lateUpdaters_.Add(c, c->lateUpdateIndex_);
}

void Scene::UnregisterBehaviour(Component* c) {
  behaviours_.Remove(c, c->behaviourIndex_);
  updaters_.Remove(c, c->updateIndex_);
  lateUpdaters_.Remove(c, c->lateUpdateIndex_);
}

void Scene::QueueStart(Component* c) {
  c->startQueued_ = true;
  // Kept as a handle, so a component destroyed before its turn resolves to null in RunStarts.
  startQueue_.push_back(c);
}

void Scene::RunStarts() {
  // Starts may queue more starts: those wait for the next frame. Both lists keep their capacity.
  starting_.clear();
  starting_.swap(startQueue_);
  for (const auto& h : starting_) {
    Component* c = h.Get();
    if (!c) continue;
    // Cleared before the checks below, so a component that is inactive now can be queued again.
    c->startQueued_ = false;
    if (c->started_) continue;
    if (!c->IsActiveAndEnabled()) continue;  // queued again when it is next enabled
    // Set before the call: a Start that throws is not retried, and the component receives updates
    // from then on.
    c->started_ = true;
    SafeCall("Start", [c] { c->Start(); });
  }
}

void Scene::RunUpdates(bool late) {
  // Components added during the walk are not started yet, so the length taken here is enough.
  const std::vector<Component*>& list = (late ? lateUpdaters_ : updaters_).items;
  const std::size_t n = list.size();
  // By index, because a component registered during the walk may make the vector reallocate.
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // Checked at each component's turn, since an earlier update may have removed or disabled it.
    if (!c || !c->started_ || !c->IsActiveAndEnabled()) continue;
    if (late)
      SafeCall("LateUpdate", [c] { c->LateUpdate(); });
    else
      SafeCall("Update", [c] { c->Update(); });
  }
}

void Scene::FlushDestroyed() {
  // Destruction notices may destroy more; go until nothing is left, within reason.
  for (int round = 0; round < 16 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
    // Swapping leaves an empty queue for requests made by the notices, which the next round takes.
    // What remains after 16 rounds waits for the next frame.
    destroyingComponents_.clear();
    destroyingComponents_.swap(destroyComponents_);
    for (const auto& h : destroyingComponents_)
      if (Component* c = h.Get()) Object::DestroyImmediate(c);
    destroyingObjects_.clear();
    destroyingObjects_.swap(destroyObjects_);
    for (const auto& h : destroyingObjects_)
      if (Object* o = h.Get()) Object::DestroyImmediate(o);
  }
  // The frame's own walks are over, so slots may now move.
  behaviours_.Compact(&Component::behaviourIndex_);
  updaters_.Compact(&Component::updateIndex_);
  lateUpdaters_.Compact(&Component::lateUpdateIndex_);
}

}  // namespace Engine

