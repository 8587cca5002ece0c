#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerCancelHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/RectUtility.h"

namespace Engine {

namespace {

std::vector<EventSystem*>& Systems() {
  static std::vector<EventSystem*> systems;
  return systems;
}

bool Live(const Object* o) { return o && o->ActiveInHierarchy() && !o->IsDestroying(); }

template <class I>
bool HasHandler(const Object* o) {
  if (!Live(o)) return false;
  for (const auto& c : o->Components())
    if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
  return false;
}

// The object itself or its nearest ancestor with a handler of that kind.
template <class I>
Object* FindHandler(Object* start) {
  for (Object* o = start; o; o = o->Parent())
    if (HasHandler<I>(o)) return o;
  return nullptr;
}

// Calls the handler on every enabled component of `target` that has one, for as long as the
// gate stays open. Handles are taken first: a handler may destroy its neighbours.
template <class I>
void Send(Object* target, const std::function<bool()>& open, const char* what,
          void (I::*method)(PointerEventData&), PointerEventData& data) {
  if (!Live(target)) return;
  std::vector<Handle<Component>> list;
  for (const auto& c : target->Components())
    if (dynamic_cast<I*>(c.get())) list.emplace_back(c.get());
  for (const auto& h : list) {
    if (!open()) return;
    Component* c = h.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    I* handler = dynamic_cast<I*>(c);
    Scene::SafeCall(what, [&] { (handler->*method)(data); });
  }
}

void CollectHits(Object* o, Vec2 world, std::vector<Object*>& hits) {
  if (!Live(o)) return;
  for (const Graphic* g : o->GetComponents<Graphic>())
    if (g->raycastTarget && g->IsActiveAndEnabled()) {
      if (o->RectContainsWorldPoint(world)) hits.push_back(o);
      break;
    }
  for (std::size_t i = 0; i < o->ChildCount(); ++i) CollectHits(o->Child(i), world, hits);
}

}  // namespace

EventSystem::EventSystem() { Systems().push_back(this); }

EventSystem::EventSystem(const EventSystem& other) : Component(other), pixelDragThreshold(other.pixelDragThreshold) {
  Systems().push_back(this);
}

EventSystem::~EventSystem() { std::erase(Systems(), this); }

EventSystem* EventSystem::Current() {
  Scene* scene = Scene::Current();
  for (EventSystem* es : Systems())
    if (es->IsActiveAndEnabled() && es->GetObject()->GetScene() == scene) return es;
  return nullptr;
}

std::vector<Object*> EventSystem::RaycastAll(Vec2 screen) {
  std::vector<Object*> hits;
  Scene* scene = Scene::Current();
  if (!scene) return hits;
  for (const auto& root : scene->Roots()) {
    Object* r = root.get();
    if (!Live(r)) continue;
    Canvas* canvas = r->GetComponent<Canvas>();
    if (!canvas || !canvas->IsActiveAndEnabled()) continue;
    canvas->Refresh();  // the screen or camera may have changed since the canvas last laid itself out
    CollectHits(r, RectUtility::ScreenToWorld(screen, canvas->RenderCamera()), hits);
  }
  std::reverse(hits.begin(), hits.end());
  return hits;
}

Object* EventSystem::RaycastTop(Vec2 screen) {
  const std::vector<Object*> hits = RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front();
}

const PointerEventData* EventSystem::PointerData(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::Awake() {
  Handle<EventSystem> self(this);
  hook_ = GetObject()->GetScene()->AddHook(FramePhase::Input, [self] {
    if (EventSystem* es = self.Get()) es->Pump();
  });
}

void EventSystem::CancelPointers() {
  if (pointers_.empty()) return;
  ++epoch_;  // whatever of those presses is still in flight is void
  std::map<int, PointerEventData> taken;
  taken.swap(pointers_);
  const std::function<bool()> always = [] { return true; };
  for (auto& [id, data] : taken) {
    Object* press = data.pointerPress.Get();
    Object* drag = data.pointerDrag.Get();
    Send<IPointerCancelHandler>(press, always, "OnPointerCancel", &IPointerCancelHandler::OnPointerCancel, data);
    if (drag != press)
      Send<IPointerCancelHandler>(drag, always, "OnPointerCancel", &IPointerCancelHandler::OnPointerCancel, data);
  }
}

void EventSystem::OnDisable() {
  CancelPointers();
  ++epoch_;
}

void EventSystem::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) CancelPointers();
}

void EventSystem::OnApplicationPause(bool paused) {
  if (paused) CancelPointers();
}

void EventSystem::OnDestroy() {
  if (hook_ && GetObject() && GetObject()->GetScene()) GetObject()->GetScene()->RemoveHook(hook_);
  hook_ = 0;
  pointers_.clear();
  ++epoch_;
}

bool EventSystem::StillOpen(const Handle<EventSystem>& self, std::uint64_t epoch) {
  const EventSystem* es = self.Get();
  return es && es->IsActiveAndEnabled() && es->epoch_ == epoch;
}

void EventSystem::Pump() {
  // One event system per scene drains the queue: the first awake one, enabled or not, so that
  // a disabled one still swallows what arrives while the gate is closed.
  Scene* scene = GetObject()->GetScene();
  for (EventSystem* es : Systems())
    if (es->hook_ && es->GetObject() && es->GetObject()->GetScene() == scene) {
      if (es != this) return;
      break;
    }
  const std::vector<PointerInput> events = Input::TakePointerEvents();
  if (EventSystem* current = Current()) current->Process(events);
}

void EventSystem::Process(const std::vector<PointerInput>& events) {
  const Handle<EventSystem> self(this);
  const std::uint64_t epoch = epoch_;
  for (const PointerInput& e : events) {
    if (!StillOpen(self, epoch)) return;  // disabled or destroyed by a handler: the rest is dropped
    switch (e.action) {
      case PointerAction::Down: Press(e); break;
      case PointerAction::Move: Move(e); break;
      case PointerAction::Up: Release(e.pointerId, e.position, true); break;
    }
  }
}

void EventSystem::Press(const PointerInput& e) {
  const Handle<EventSystem> self(this);
  const std::uint64_t epoch = epoch_;
  const std::function<bool()> open = [self, epoch] { return StillOpen(self, epoch); };

  // A second press without a release in between: finish the first one, without a click.
  if (pointers_.count(e.pointerId)) {
    Release(e.pointerId, e.position, false);
    if (!open()) return;
  }

  // More presses at once than any screen reports: a confused platform; the extra ones are ignored.
  constexpr std::size_t kMaxPointers = 16;
  if (pointers_.size() >= kMaxPointers) return;

  PointerEventData data;
  data.pointerId = e.pointerId;
  data.position = data.pressPosition = e.position;
  data.eligibleForClick = true;
  const Handle<Object> hit(RaycastTop(e.position));
  data.pointerCurrentRaycast = data.pointerPressRaycast = hit;

  Object* downTarget = FindHandler<IPointerDownHandler>(hit.Get());
  const Handle<Object> pressed(downTarget);
  if (downTarget) {
    Send<IPointerDownHandler>(downTarget, open, "OnPointerDown", &IPointerDownHandler::OnPointerDown, data);
    if (!open()) return;
    data.pointerPress = pressed;
  } else {
    data.pointerPress = FindHandler<IPointerClickHandler>(hit.Get());
  }
  data.pointerClick = FindHandler<IPointerClickHandler>(hit.Get());
  data.pointerDrag = FindHandler<IDragHandler>(hit.Get());
  pointers_[e.pointerId] = data;
}

void EventSystem::Move(const PointerInput& e) {
  auto it = pointers_.find(e.pointerId);
  if (it == pointers_.end()) return;  // a pointer hovering without a press: nothing to deliver
  const Handle<EventSystem> self(this);
  const std::uint64_t epoch = epoch_;
  const std::function<bool()> open = [self, epoch] { return StillOpen(self, epoch); };

  PointerEventData data = it->second;
  data.delta = e.position - data.position;
  data.position = e.position;
  data.pointerCurrentRaycast = RaycastTop(e.position);

  const bool moved = data.delta.x != 0 || data.delta.y != 0;
  if (Object* drag = data.pointerDrag.Get(); drag && moved) {
    if (!data.dragging) {
      const Vec2 d = data.position - data.pressPosition;
      const float threshold = static_cast<float>(std::max(pixelDragThreshold, 0));
      if (d.x * d.x + d.y * d.y >= threshold * threshold) {
        Send<IBeginDragHandler>(drag, open, "OnBeginDrag", &IBeginDragHandler::OnBeginDrag, data);
        if (!open()) return;
        data.dragging = true;
      }
    }
    if (data.dragging) {
      if (data.pointerPress != data.pointerDrag) {
        // The drag belongs to another object than the press: the press is let go, without a click.
        Send<IPointerUpHandler>(data.pointerPress.Get(), open, "OnPointerUp", &IPointerUpHandler::OnPointerUp, data);
        if (!open()) return;
        data.eligibleForClick = false;
        data.pointerPress.Reset();
      }
      Send<IDragHandler>(data.pointerDrag.Get(), open, "OnDrag", &IDragHandler::OnDrag, data);
      if (!open()) return;
    }
  }
  pointers_[e.pointerId] = data;
}

void EventSystem::Release(int pointerId, Vec2 position, bool allowClick) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;  // a release without a press we saw (or one abandoned): ignored
  PointerEventData data = it->second;
  pointers_.erase(it);
  const Handle<EventSystem> self(this);
  const std::uint64_t epoch = epoch_;
  const std::function<bool()> open = [self, epoch] { return StillOpen(self, epoch); };

  data.delta = position - data.position;
  data.position = position;
  const Handle<Object> hit(RaycastTop(position));
  data.pointerCurrentRaycast = hit;

  Send<IPointerUpHandler>(data.pointerPress.Get(), open, "OnPointerUp", &IPointerUpHandler::OnPointerUp, data);
  if (!open()) return;

  Object* releaseClick = FindHandler<IPointerClickHandler>(hit.Get());
  if (allowClick && data.eligibleForClick && releaseClick && data.pointerClick.Get() == releaseClick) {
    Send<IPointerClickHandler>(releaseClick, open, "OnPointerClick", &IPointerClickHandler::OnPointerClick, data);
    if (!open()) return;
  }

  data.eligibleForClick = false;
  data.pointerPress.Reset();
  data.pointerClick.Reset();
  if (data.dragging)
    Send<IEndDragHandler>(data.pointerDrag.Get(), open, "OnEndDrag", &IEndDragHandler::OnEndDrag, data);
}

}  // namespace Engine
