#pragma once
// A box the 2D physics queries can find: its size and offset in the object's local units, so the
// world shape is an oriented box that follows the object's position, rotation and scale.
// Only enabled colliders on active objects are found.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class BoxCollider2D : public Component {
public:
  BoxCollider2D() = default;
  explicit BoxCollider2D(Vec2 boxSize, Vec2 boxOffset = {}) : size_(boxSize), offset_(boxOffset) {}
  BoxCollider2D(const BoxCollider2D& other);  // the shape only; the copy files itself when enabled
  ~BoxCollider2D() override;

  Vec2 Size() const { return size_; }
  Vec2 Offset() const { return offset_; }
  void SetSize(Vec2 size);
  void SetOffset(Vec2 offset);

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

private:
  friend class ColliderGrid;
  Vec2 size_{1, 1};
  Vec2 offset_{};
  // Where the grid has it filed: the span of grid cells, or none.
  bool filed_ = false;
  bool large_ = false;  // too large (or not finite) for the grid: tested by every query
  int cellX0_ = 0, cellY0_ = 0, cellX1_ = -1, cellY1_ = -1;
  std::uint64_t visit_ = 0;  // the last query that met it, so that one query meets it once
};

}  // namespace Engine
