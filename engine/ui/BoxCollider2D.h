#pragma once
// A box the 2D physics queries can find: `size` and `offset` in the object's local units, so the
// world shape is an oriented box that follows the object's position, rotation and scale.
// Only enabled colliders on active objects are found.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class BoxCollider2D : public Component {
public:
  BoxCollider2D() = default;
  explicit BoxCollider2D(Vec2 boxSize, Vec2 boxOffset = {}) : size(boxSize), offset(boxOffset) {}
  ~BoxCollider2D() override;

  Vec2 size{1, 1};
  Vec2 offset{};

  bool ContainsPoint(Vec2 world) const;
  // Entry distance of the ray (unit direction) into the box within maxDistance; 0 when the origin
  // is inside. False when the ray misses, or the object's transform has collapsed.
  bool IntersectRay(Vec2 origin, Vec2 unitDirection, float maxDistance, float& distance) const;
  // The four world corners: lower-left, upper-left, upper-right, lower-right.
  void WorldCorners(Vec2 out[4]) const;

  // Colliders that are enabled on active objects, in no particular order.
  static const std::vector<BoxCollider2D*>& Enabled();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Engine
