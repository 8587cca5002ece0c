#pragma once
// The result of a 2D ray query. Empty (no collider) when nothing was hit.
#include "engine/core/Math.h"

namespace Engine {

class BoxCollider2D;

struct RaycastHit2D {
  BoxCollider2D* collider = nullptr;  // for use at once; keep a Handle to hold on to it
  Vec2 point;                         // where the ray enters the collider (the origin if it starts inside)
  float distance = 0;                 // from the origin, in world units
  float fraction = 0;                 // distance / the query's maximum distance (0 for an unbounded query)

  explicit operator bool() const { return collider != nullptr; }
};

}  // namespace Engine
