#pragma once
// Point and ray queries against the enabled BoxCollider2Ds of the current scene. Where several
// colliders qualify equally, the first in scene tree order wins (roots in order, depth-first,
// an object's own colliders before its children's).
#include <limits>

#include "engine/core/Math.h"
#include "engine/ui/RaycastHit2D.h"

namespace Engine {

class BoxCollider2D;

class Physics2D {
public:
  // The first collider, in tree order, that contains the world point; else null.
  static BoxCollider2D* OverlapPoint(Vec2 world);
  // The first collider met along the ray within `distance` (the direction is normalised). A
  // collider containing the origin is met at distance 0. A zero direction only finds those.
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction,
                              float distance = std::numeric_limits<float>::infinity());
  // True when a comes before b in scene tree order.
  static bool TreeOrderLess(const BoxCollider2D* a, const BoxCollider2D* b);
};

}  // namespace Engine
