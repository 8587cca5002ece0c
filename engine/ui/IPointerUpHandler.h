#pragma once
// A component that implements this is told when the pointer that pressed the object is released,
// wherever it is.
// Only enabled components of active objects are called.
#include "engine/ui/PointerEventData.h"

namespace Engine {

class IPointerUpHandler {
public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace Engine
