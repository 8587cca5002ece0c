#pragma once
// A component that implements this is told when a press on the object has moved past the drag
// threshold.
// Only enabled components of active objects are called.
#include "engine/ui/PointerEventData.h"

namespace Engine {

class IBeginDragHandler {
public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

}  // namespace Engine
