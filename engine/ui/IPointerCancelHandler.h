#pragma once
// A component that implements this is told when something took the pointer away from a press or
// a drag it had: the event system was disabled, the app lost focus or was paused, or the pointer
// was taken on purpose (a screen opened over it). No up, click or end-drag follows for that press.
// Only enabled components of active objects are called.
#include "engine/ui/PointerEventData.h"

namespace Engine {

class IPointerCancelHandler {
public:
  virtual ~IPointerCancelHandler() = default;
  virtual void OnPointerCancel(PointerEventData& eventData) = 0;
};

}  // namespace Engine
