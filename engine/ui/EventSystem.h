#pragma once
// The UI's pointer dispatcher. At the input step of every frame it takes the queued pointer
// events and delivers them to the components under the pointer, the way the toolkit the game's
// rules are written against does:
//   down   → the first object from the hit up through its parents with a down handler
//            (without one, the first with a click handler becomes the pressed object);
//   moves  → once the pointer is pixelDragThreshold or more from the press, begin-drag to the
//            first drag handler above the hit, then drag on every move; a drag that starts on
//            another object than the pressed one releases the press and cancels its click;
//   up     → to the pressed object; a click when the release's own hit bubbles to the same click
//            handler as the press did; then end-drag if a drag was going on.
// Only enabled components of active objects are called, each call guarded by Scene::SafeCall.
//
// It is also the input gate: the events are always drained, and while no event system is enabled
// on an active object they are dropped. A press or drag in progress when it is disabled, when the
// app loses focus or is paused, or when CancelPointers is called, is abandoned without up or
// end-drag: its pressed and dragged objects are told through IPointerCancelHandler instead.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

class Object;

class EventSystem : public Component {
public:
  EventSystem();
  EventSystem(const EventSystem& other);  // settings only: no pointers, no frame hook
  ~EventSystem() override;

  int pixelDragThreshold = 10;

  // The first event system of the current scene that is enabled on an active object; else null.
  static EventSystem* Current();

  // UI objects under a screen point that catch the pointer, top-most first. Canvases (roots of
  // the scene with an enabled Canvas) are walked in root order, each depth-first in child order;
  // whatever comes later is drawn on top.
  static std::vector<Object*> RaycastAll(Vec2 screen);
  static Object* RaycastTop(Vec2 screen);

  // The state of a pointer that is down, or null.
  const PointerEventData* PointerData(int pointerId) const;

  // Takes the pointer away from every press and drag in progress (see above).
  void CancelPointers();
  std::uint64_t Epoch() const { return epoch_; }

  void Awake() override;
  void OnDisable() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

private:
  void Pump();
  void Process(const std::vector<PointerInput>& events);
  void Press(const PointerInput& e);
  void Move(const PointerInput& e);
  void Release(int pointerId, Vec2 position, bool allowClick);
  PointerEventData* FindPointer(int pointerId);

  // More presses at once than any screen reports: a confused platform; the extra ones are ignored.
  static constexpr std::size_t kMaxPointers = 16;
  std::vector<PointerEventData> pointers_;  // reserved for kMaxPointers: a press never allocates
  std::vector<PointerInput> events_;        // this frame's events, the buffer traded with Input
  std::uint64_t hook_ = 0;
  std::uint64_t epoch_ = 0;  // bumped when disabled: anything in flight from before is void
};

}  // namespace Engine
