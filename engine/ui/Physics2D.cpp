#include "engine/ui/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/ColliderGrid.h"

namespace Engine {

namespace {

std::size_t ComponentIndex(const BoxCollider2D* c) {
  const auto& list = c->GetObject()->Components();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == c) return i;
  return list.size();
}

std::size_t Depth(const Object* o) {
  std::size_t d = 0;
  for (; o->Parent(); o = o->Parent()) ++d;
  return d;
}

// Can be found now: enabled on an active object of the current scene.
bool Candidate(const BoxCollider2D* c, const Scene* scene) {
  return c->IsActiveAndEnabled() && c->GetObject()->GetScene() == scene;
}

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

bool Physics2D::TreeOrderLess(const BoxCollider2D* a, const BoxCollider2D* b) {
  const Object* oa = a->GetObject();
  const Object* ob = b->GetObject();
  if (oa == ob) return ComponentIndex(a) < ComponentIndex(b);
  // Up to the same depth; an ancestor comes before what lies under it, as in a depth-first walk.
  std::size_t da = Depth(oa), db = Depth(ob);
  for (; da > db; --da) oa = oa->Parent();
  for (; db > da; --db) ob = ob->Parent();
  if (oa == ob) return a->GetObject() == oa;  // one lies under the other: the ancestor first
  // Then together up to the children of the nearest common ancestor (or to the roots).
  while (oa->Parent() != ob->Parent()) {
    oa = oa->Parent();
    ob = ob->Parent();
  }
  return oa->SiblingIndex() < ob->SiblingIndex();
}

BoxCollider2D* Physics2D::OverlapPoint(Vec2 world) {
  if (!Finite(world)) return nullptr;
  BoxCollider2D* best = nullptr;
  const Scene* scene = Scene::Current();
  ColliderGrid::Instance().Query(world, world, [&](BoxCollider2D* c) {
    if (Candidate(c, scene) && c->ContainsPoint(world) && (!best || TreeOrderLess(c, best))) best = c;
  });
  return best;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance) {
  RaycastHit2D hit;
  if (!Finite(origin) || !Finite(direction) || std::isnan(distance)) return hit;
  const float maxDistance = distance < 0 ? 0 : distance;
  const float len = direction.Length();
  const Vec2 dir = len > 0 ? direction * (1.0f / len) : Vec2{};
  const Vec2 end = len > 0 ? origin + dir * maxDistance : origin;  // not finite for an endless ray
  const Vec2 lo{std::min(origin.x, end.x), std::min(origin.y, end.y)};
  const Vec2 hi{std::max(origin.x, end.x), std::max(origin.y, end.y)};
  const Scene* scene = Scene::Current();
  ColliderGrid::Instance().Query(lo, hi, [&](BoxCollider2D* c) {
    if (!Candidate(c, scene)) return;
    float d = 0;
    if (len > 0) {
      if (!c->IntersectRay(origin, dir, maxDistance, d)) return;
    } else if (!c->ContainsPoint(origin)) {
      return;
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
  });
  if (hit.collider) {
    hit.point = origin + dir * hit.distance;
    hit.fraction = std::isfinite(maxDistance) && maxDistance > 0 ? hit.distance / maxDistance : 0;
  }
  return hit;
}

}  // namespace Engine
