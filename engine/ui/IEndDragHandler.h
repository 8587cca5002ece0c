#pragma once
// A component that implements this is told when the pointer dragging the object is released.
// Only enabled components of active objects are called.
#include "engine/ui/PointerEventData.h"

namespace Engine {

class IEndDragHandler {
public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace Engine
