#pragma once
// Screen points against UI rectangles. A null camera means the rectangle lives in screen pixels
// (a canvas with no camera to draw it), so the screen point is taken as the world point.
#include "engine/core/Math.h"

namespace Engine {

class Object;
class Camera;

class RectUtility {
public:
  // The screen point in `rect`'s local coordinates (origin at its pivot). False when there is
  // no rectangle or its transform has collapsed.
  static bool ScreenPointToLocalPointInRectangle(const Object* rect, Vec2 screen, const Camera* cam, Vec2& local);
  static bool RectangleContainsScreenPoint(const Object* rect, Vec2 screen, const Camera* cam);
  // The world point under a screen point in the plane of the UI.
  static Vec2 ScreenToWorld(Vec2 screen, const Camera* cam);
};

}  // namespace Engine
