/*
 * Tests points and rays against an oriented box by carrying them into the object's local space,
 * where the box is axis-aligned. Enabling, disabling and reshaping are reported to the shared
 * ColliderGrid, which also supplies the list of enabled colliders.
 */
#include "engine/ui/BoxCollider2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Object.h"
#include "engine/ui/ColliderGrid.h"

namespace Engine {

// The grid bookkeeping keeps its defaults: copying it would mark the new collider as filed in
// cells that hold only the original.
BoxCollider2D::BoxCollider2D(const BoxCollider2D& other) : Component(other), size_(other.size_), offset_(other.offset_) {}

// The grid works with raw pointers, so the collider must leave it before its memory goes.
BoxCollider2D::~BoxCollider2D() { ColliderGrid::Instance().Remove(this); }

const std::vector<BoxCollider2D*>& BoxCollider2D::Enabled() { return ColliderGrid::Instance().Enabled(); }

void BoxCollider2D::OnEnable() { ColliderGrid::Instance().Add(this); }

void BoxCollider2D::OnDisable() { ColliderGrid::Instance().Remove(this); }

void BoxCollider2D::SetSize(Vec2 size) {
  size_ = size;
  // The grid files a collider by the cells it spans, so a new size must be reported or queries
  // would use the old span.
  ColliderGrid::Instance().Reshaped(this);
}

void BoxCollider2D::SetOffset(Vec2 offset) {
  offset_ = offset;
  ColliderGrid::Instance().Reshaped(this);
}

bool BoxCollider2D::ContainsPoint(Vec2 world) const {
  const Object* o = GetObject();
  if (!o) return false;
  const Affine& m = o->LocalToWorld();
  // A zero determinant, for example from a zero scale on one axis, leaves no inverse to apply.
  if (m.Determinant() == 0) return false;
  const Vec2 p = m.Inverse().Apply({world.x, world.y, 0}).XY() - offset_;
  // A negative size counts by its magnitude, and points exactly on an edge are inside.
  const float hx = std::fabs(size_.x) / 2, hy = std::fabs(size_.y) / 2;
  return p.x >= -hx && p.x <= hx && p.y >= -hy && p.y <= hy;
}

bool BoxCollider2D::IntersectRay(Vec2 origin, Vec2 unitDirection, float maxDistance, float& distance) const {
  const Object* o = GetObject();
  // Written as a negation so that a NaN distance is refused as well.
  if (!o || !(maxDistance >= 0)) return false;
  const Affine m = o->LocalToWorld();
  if (m.Determinant() == 0) return false;
  // The transform is affine, so a point t world units along the ray is t steps of the local
  // direction along the local ray: the slab test in local space gives world distances directly.
  const Affine inv = m.Inverse();
  const Vec2 lo = inv.Apply({origin.x, origin.y, 0}).XY() - offset_;
  const Vec2 ld = inv.ApplyVector(unitDirection);
  const float half[2] = {std::fabs(size_.x) / 2, std::fabs(size_.y) / 2};
  const float org[2] = {lo.x, lo.y};
  const float dir[2] = {ld.x, ld.y};
  // Starting at 0 makes an origin inside the box report 0, and rejects a box behind the ray, whose
  // exit is negative.
  float tEnter = 0;
  float tExit = std::numeric_limits<float>::infinity();
  for (int axis = 0; axis < 2; ++axis) {
    // A ray parallel to this pair of sides can't be divided by its direction; it either lies
    // between them throughout or misses.
    if (dir[axis] == 0) {
      if (org[axis] < -half[axis] || org[axis] > half[axis]) return false;
      continue;
    }
    // For a box of size 2 by 2 at the local origin and a ray from (-3, 0) along (1, 0), x gives 2
    // and 4, y is parallel and inside, and the distance is 2.
    float t0 = (-half[axis] - org[axis]) / dir[axis];
    float t1 = (half[axis] - org[axis]) / dir[axis];
    if (t0 > t1) std::swap(t0, t1);
    tEnter = std::max(tEnter, t0);
    tExit = std::min(tExit, t1);
    if (tEnter > tExit) return false;
  }
  if (tEnter > maxDistance) return false;
  distance = tEnter;
  return true;
}

void BoxCollider2D::WorldCorners(Vec2 out[4]) const {
  const Object* o = GetObject();
  const Affine m = o ? o->LocalToWorld() : Affine{};
  const float hx = std::fabs(size_.x) / 2, hy = std::fabs(size_.y) / 2;
  const Vec2 local[4] = {{-hx, -hy}, {-hx, hy}, {hx, hy}, {hx, -hy}};
  for (int i = 0; i < 4; ++i) out[i] = m.Apply({local[i].x + offset_.x, local[i].y + offset_.y, 0}).XY();
}

}  // namespace Engine
