#pragma once
// A component that implements this is told when the pointer goes down over the object (or a child
// without its own handler).
// Only enabled components of active objects are called.
#include "engine/ui/PointerEventData.h"

namespace Engine {

class IPointerDownHandler {
public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace Engine
