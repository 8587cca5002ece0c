#pragma once
// What the event system knows about one pointer while it is pressed, handed to every handler.
// Objects are kept by handle: any handler may destroy any of them.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace Engine {

class Object;

struct PointerEventData {
  Vec2 position;       // screen pixels, y up
  Vec2 pressPosition;  // where the pointer went down
  Vec2 delta;          // movement since the previous event of this pointer
  int pointerId = 0;

  Handle<Object> pointerCurrentRaycast;  // top-most UI object under the pointer now
  Handle<Object> pointerPressRaycast;    // top-most UI object under the pointer when it went down
  Handle<Object> pointerPress;           // the object that took the press (down handler, else click handler)
  Handle<Object> pointerClick;           // the click handler above the press hit; a click needs the same at release
  Handle<Object> pointerDrag;            // the drag handler above the press hit

  bool dragging = false;
  bool eligibleForClick = false;
};

}  // namespace Engine
