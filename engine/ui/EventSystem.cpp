#include "engine/ui/EventSystem.h"

#include <algorithm>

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

// What a component is to the pointer, found by casts once per component and kept in its kind word.
enum Kind : std::uint32_t {
  kKnown = 1u << 0,
  kGraphic = 1u << 1,
  kDown = 1u << 2,
  kUp = 1u << 3,
  kClick = 1u << 4,
  kBeginDrag = 1u << 5,
  kDrag = 1u << 6,
  kEndDrag = 1u << 7,
  kCancel = 1u << 8,
  kCanvas = 1u << 9,
};

std::uint32_t Kinds(const Component* c) {
  std::uint32_t& k = c->KindCache();
  if (!(k & kKnown)) {
    k |= kKnown;
    if (dynamic_cast<const Graphic*>(c)) k |= kGraphic;
    if (dynamic_cast<const IPointerDownHandler*>(c)) k |= kDown;
    if (dynamic_cast<const IPointerUpHandler*>(c)) k |= kUp;
    if (dynamic_cast<const IPointerClickHandler*>(c)) k |= kClick;
    if (dynamic_cast<const IBeginDragHandler*>(c)) k |= kBeginDrag;
    if (dynamic_cast<const IDragHandler*>(c)) k |= kDrag;
    if (dynamic_cast<const IEndDragHandler*>(c)) k |= kEndDrag;
    if (dynamic_cast<const IPointerCancelHandler*>(c)) k |= kCancel;
    if (dynamic_cast<const Canvas*>(c)) k |= kCanvas;
  }
  return k;
}

// The object's first canvas, as GetComponent<Canvas> finds it, without a cast per pointer event.
Canvas* CanvasOf(const Object* o) {
  for (const auto& c : o->Components())
    if (!c->IsDestroying() && (Kinds(c.get()) & kCanvas)) return static_cast<Canvas*>(c.get());
  return nullptr;
}

template <class I> constexpr std::uint32_t KindOf();
template <> constexpr std::uint32_t KindOf<IPointerDownHandler>() { return kDown; }
template <> constexpr std::uint32_t KindOf<IPointerUpHandler>() { return kUp; }
template <> constexpr std::uint32_t KindOf<IPointerClickHandler>() { return kClick; }
template <> constexpr std::uint32_t KindOf<IBeginDragHandler>() { return kBeginDrag; }
template <> constexpr std::uint32_t KindOf<IDragHandler>() { return kDrag; }
template <> constexpr std::uint32_t KindOf<IEndDragHandler>() { return kEndDrag; }
template <> constexpr std::uint32_t KindOf<IPointerCancelHandler>() { return kCancel; }

template <class I>
bool HasHandler(const Object* o) {
  if (!Live(o)) return false;
  for (const auto& c : o->Components())
    if ((Kinds(c.get()) & KindOf<I>()) && c->IsActiveAndEnabled()) return true;
  return false;
}

// The object itself or its nearest ancestor with a handler of that kind.
template <class I>
Object* FindHandler(Object* start) {
  for (Object* o = start; o; o = o->Parent())
    if (HasHandler<I>(o)) return o;
  return nullptr;
}

// Open while the event system that is delivering stays enabled and has not been disabled since.
struct Gate {
  Handle<EventSystem> system;
  std::uint64_t epoch;
  bool operator()() const;
};

// Calls the handler on every enabled component of `target` that has one, for as long as the
// gate stays open. Handles are taken first: a handler may destroy its neighbours.
template <class I, class Open>
void Send(Object* target, const Open& open, const char* what, void (I::*method)(PointerEventData&),
          PointerEventData& data) {
  if (!Live(target)) return;
  constexpr std::size_t kInPlace = 8;  // more handlers of one kind on one object than any screen has
  Handle<Component> inPlace[kInPlace];
  std::vector<Handle<Component>> more;
  std::size_t n = 0;
  for (const auto& c : target->Components()) {
    if (!(Kinds(c.get()) & KindOf<I>())) continue;
    if (n < kInPlace)
      inPlace[n] = c.get();
    else
      more.emplace_back(c.get());
    ++n;
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (!open()) return;
    Component* c = (i < kInPlace ? inPlace[i] : more[i - kInPlace]).Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    I* handler = dynamic_cast<I*>(c);
    Scene::SafeCall(what, [&] { (handler->*method)(data); });
  }
}

// Depth-first in child order, so that later hits lie on top. A subtree whose box misses the point
// is left out whole: a walk costs what lies under the pointer, not the whole tree.
template <class Fn>
void CollectHits(const Object* o, Vec2 world, Fn& hit) {
  if (!Live(o) || !o->SubtreeBounds().Contains(world)) return;
  for (const auto& c : o->Components())
    if (Kinds(c.get()) & kGraphic) {
      const auto* g = static_cast<const Graphic*>(c.get());
      if (g->raycastTarget && g->IsActiveAndEnabled()) {
        if (o->RectContainsWorldPoint(world)) hit(const_cast<Object*>(o));
        break;
      }
    }
  for (std::size_t i = 0; i < o->ChildCount(); ++i) CollectHits(o->Child(i), world, hit);
}

template <class Fn>
void Raycast(Vec2 screen, Fn hit) {
  Scene* scene = Scene::Current();
  if (!scene) return;
  for (const auto& root : scene->Roots()) {
    Object* r = root.get();
    if (!Live(r)) continue;
    Canvas* canvas = CanvasOf(r);
    if (!canvas || !canvas->IsActiveAndEnabled()) continue;
    canvas->Refresh();  // the screen or camera may have changed since the canvas last laid itself out
    CollectHits(r, RectUtility::ScreenToWorld(screen, canvas->RenderCamera()), hit);
  }
}

}  // namespace

EventSystem::EventSystem() {
  pointers_.reserve(kMaxPointers);
  Systems().push_back(this);
}

EventSystem::EventSystem(const EventSystem& other) : Component(other), pixelDragThreshold(other.pixelDragThreshold) {
  pointers_.reserve(kMaxPointers);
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
  Raycast(screen, [&hits](Object* o) { hits.push_back(o); });
  std::reverse(hits.begin(), hits.end());
  return hits;
}

Object* EventSystem::RaycastTop(Vec2 screen) {
  Object* top = nullptr;
  Raycast(screen, [&top](Object* o) { top = o; });
  return top;
}

bool Gate::operator()() const {
  const EventSystem* es = system.Get();
  return es && es->IsActiveAndEnabled() && es->Epoch() == epoch;
}

const PointerEventData* EventSystem::PointerData(int pointerId) const {
  for (const PointerEventData& p : pointers_)
    if (p.pointerId == pointerId) return &p;
  return nullptr;
}

PointerEventData* EventSystem::FindPointer(int pointerId) {
  return const_cast<PointerEventData*>(PointerData(pointerId));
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
  std::vector<PointerEventData> taken;
  taken.swap(pointers_);
  pointers_.reserve(kMaxPointers);
  const auto always = [] { return true; };
  for (PointerEventData& data : taken) {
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


void EventSystem::Pump() {
  // One event system per scene drains the queue: the first awake one, enabled or not, so that
  // a disabled one still swallows what arrives while the gate is closed.
  Scene* scene = GetObject()->GetScene();
  for (EventSystem* es : Systems())
    if (es->hook_ && es->GetObject() && es->GetObject()->GetScene() == scene) {
      if (es != this) return;
      break;
    }
  Input::TakePointerEvents(events_);  // the two buffers trade places: no allocation
  if (events_.empty()) return;
  if (EventSystem* current = Current()) current->Process(events_);
}

void EventSystem::Process(const std::vector<PointerInput>& events) {
  const Gate open{this, epoch_};
  for (const PointerInput& e : events) {
    if (!open()) return;  // disabled or destroyed by a handler: the rest is dropped
    switch (e.action) {
      case PointerAction::Down: Press(e); break;
      case PointerAction::Move: Move(e); break;
      case PointerAction::Up: Release(e.pointerId, e.position, true); break;
    }
  }
}

void EventSystem::Press(const PointerInput& e) {
  const Gate open{this, epoch_};

  // A second press without a release in between: finish the first one, without a click.
  if (PointerData(e.pointerId)) {
    Release(e.pointerId, e.position, false);
    if (!open()) return;
  }

  // More presses at once than any screen reports: a confused platform; the extra ones are ignored.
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
  if (PointerEventData* again = FindPointer(e.pointerId))  // pressed again by a handler meanwhile
    *again = data;
  else
    pointers_.push_back(data);
}

void EventSystem::Move(const PointerInput& e) {
  const PointerEventData* held = PointerData(e.pointerId);
  if (!held) return;  // a pointer hovering without a press: nothing to deliver
  const Gate open{this, epoch_};

  PointerEventData data = *held;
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
        // A drag is not a tap: a switch dragged and let go must not toggle a second time.
        data.eligibleForClick = false;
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
  if (PointerEventData* now = FindPointer(e.pointerId)) *now = data;  // a handler may have let it go
}

void EventSystem::Release(int pointerId, Vec2 position, bool allowClick) {
  PointerEventData* held = FindPointer(pointerId);
  if (!held) return;  // a release without a press we saw (or one abandoned): ignored
  PointerEventData data = *held;
  pointers_.erase(pointers_.begin() + (held - pointers_.data()));
  const Gate open{this, epoch_};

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
