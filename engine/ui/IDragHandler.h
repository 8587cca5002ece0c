#pragma once
// A component that implements this is told when each move of the pointer while the object is being
// dragged.
// Only enabled components of active objects are called.
#include "engine/ui/PointerEventData.h"

namespace Engine {

class IDragHandler {
public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace Engine
