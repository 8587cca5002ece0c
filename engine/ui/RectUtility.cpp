/*
 * Both rectangle queries take the screen point through ScreenToWorld first; one then asks the
 * object whether it contains that point, the other applies the inverse of the object's transform
 * to it.
 */
#include "engine/ui/RectUtility.h"

#include "engine/core/Object.h"
#include "engine/ui/Camera.h"

namespace Engine {

Vec2 RectUtility::ScreenToWorld(Vec2 screen, const Camera* cam) {
  return cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0}).XY() : screen;
}

bool RectUtility::ScreenPointToLocalPointInRectangle(const Object* rect, Vec2 screen, const Camera* cam,
                                                     Vec2& local) {
  if (!rect) return false;
  const Affine m = rect->LocalToWorld();
  // A zero determinant has no inverse; `local` stays unwritten, so use it only after a true
  // result.
  if (m.Determinant() == 0) return false;
  const Vec2 world = ScreenToWorld(screen, cam);
  local = m.Inverse().Apply({world.x, world.y, 0}).XY();
  return true;
}

bool RectUtility::RectangleContainsScreenPoint(const Object* rect, Vec2 screen, const Camera* cam) {
  return rect && rect->RectContainsWorldPoint(ScreenToWorld(screen, cam));
}

}  // namespace Engine
