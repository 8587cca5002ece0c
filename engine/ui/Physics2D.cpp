#include "engine/ui/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/BoxCollider2D.h"

namespace Engine {

namespace {

// Sibling indices from the scene root down to the object: tree order is their lexicographic order.
std::vector<std::size_t> TreePath(const Object* o) {
  std::vector<std::size_t> path;
  for (; o; o = o->Parent()) path.push_back(o->SiblingIndex());
  return {path.rbegin(), path.rend()};
}

std::size_t ComponentIndex(const BoxCollider2D* c) {
  const auto& list = c->GetObject()->Components();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == c) return i;
  return list.size();
}

// Colliders that can be found now: enabled on an active object of the current scene.
std::vector<BoxCollider2D*> Candidates() {
  std::vector<BoxCollider2D*> out;
  const Scene* scene = Scene::Current();
  for (BoxCollider2D* c : BoxCollider2D::Enabled())
    if (c->IsActiveAndEnabled() && c->GetObject()->GetScene() == scene) out.push_back(c);
  return out;
}

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

bool Physics2D::TreeOrderLess(const BoxCollider2D* a, const BoxCollider2D* b) {
  if (a->GetObject() == b->GetObject()) return ComponentIndex(a) < ComponentIndex(b);
  const auto pa = TreePath(a->GetObject());
  const auto pb = TreePath(b->GetObject());
  // A prefix (an ancestor) comes first, as in a depth-first walk.
  return std::lexicographical_compare(pa.begin(), pa.end(), pb.begin(), pb.end());
}

BoxCollider2D* Physics2D::OverlapPoint(Vec2 world) {
  if (!Finite(world)) return nullptr;
  BoxCollider2D* best = nullptr;
  for (BoxCollider2D* c : Candidates())
    if (c->ContainsPoint(world) && (!best || TreeOrderLess(c, best))) best = c;
  return best;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance) {
  RaycastHit2D hit;
  if (!Finite(origin) || !Finite(direction) || std::isnan(distance)) return hit;
  const float maxDistance = distance < 0 ? 0 : distance;
  const float len = direction.Length();
  const Vec2 dir = len > 0 ? direction * (1.0f / len) : Vec2{};
  for (BoxCollider2D* c : Candidates()) {
    float d = 0;
    if (len > 0) {
      if (!c->IntersectRay(origin, dir, maxDistance, d)) continue;
    } else if (!c->ContainsPoint(origin)) {
      continue;
    }
    // Entry distances computed through different transforms differ in the last bits even when
    // the edges coincide; those count as ties.
    const float tolerance = 1e-5f * std::max(1.0f, d);
    const bool closer = !hit.collider || d < hit.distance - tolerance;
    const bool tie = hit.collider && std::fabs(d - hit.distance) <= tolerance;
    if (closer || (tie && TreeOrderLess(c, hit.collider))) {
      hit.collider = c;
      hit.distance = d;
    }
  }
  if (hit.collider) {
    hit.point = origin + dir * hit.distance;
    hit.fraction = std::isfinite(maxDistance) && maxDistance > 0 ? hit.distance / maxDistance : 0;
  }
  return hit;
}

}  // namespace Engine
