// Cached world transforms and rectangles against the same values computed from the root at every
// query, after each kind of change a game makes: moves, scales and rotations of parents,
// anchors, pivots and sizes, reparenting, activation, copies and destruction.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace Engine {
namespace {

struct Reference {
  Vec2 rectSize;
  Affine localToWorld;
  float rotation = 0;
  Vec3 scale = Vec3::One();
};

// Everything from the root, with nothing cached: the arithmetic the cache must reproduce exactly.
Reference FromRoot(const Object* o) {
  Reference parent;
  if (o->Parent()) parent = FromRoot(o->Parent());
  Reference r;
  r.rectSize = (o->Parent() ? parent.rectSize : Vec2{}) * (o->AnchorMax() - o->AnchorMin()) + o->SizeDelta();
  Vec2 anchor{};
  if (const Object* p = o->Parent()) {
    const Vec2 pmin = (p->Pivot() * parent.rectSize) * -1.0f;
    anchor = pmin + parent.rectSize * (o->AnchorMin() + (o->AnchorMax() - o->AnchorMin()) * o->Pivot());
  }
  const Vec2 lp = anchor + o->AnchoredPosition();
  const Affine local = Affine::TRS({lp.x, lp.y, o->LocalPosition().z}, o->LocalRotation(), o->LocalScale());
  r.localToWorld = o->Parent() ? parent.localToWorld * local : local;
  r.rotation = o->Parent() ? parent.rotation + o->LocalRotation() : o->LocalRotation();
  const Vec3 s = o->LocalScale();
  r.scale = o->Parent() ? Vec3{parent.scale.x * s.x, parent.scale.y * s.y, parent.scale.z * s.z} : s;
  return r;
}

void ExpectSame(const Affine& a, const Affine& b, const std::string& where) {
  EXPECT_EQ(a.a, b.a) << where;
  EXPECT_EQ(a.b, b.b) << where;
  EXPECT_EQ(a.c, b.c) << where;
  EXPECT_EQ(a.d, b.d) << where;
  EXPECT_EQ(a.tx, b.tx) << where;
  EXPECT_EQ(a.ty, b.ty) << where;
  EXPECT_EQ(a.sz, b.sz) << where;
  EXPECT_EQ(a.tz, b.tz) << where;
}

// Every object of the scene: its cached values equal the ones from the root, and its box and
// every box above it hold its four corners.
void ExpectCacheFollows(const Scene& scene, const std::string& step) {
  scene.ForEachObject([&](Object* o) {
    const std::string where = step + ": " + o->Path();
    const Reference r = FromRoot(o);
    EXPECT_EQ(o->RectSize(), r.rectSize) << where;
    ExpectSame(o->LocalToWorld(), r.localToWorld, where);
    EXPECT_EQ(o->WorldPosition(), (Vec3{r.localToWorld.tx, r.localToWorld.ty, r.localToWorld.tz})) << where;
    EXPECT_EQ(o->WorldRotation(), r.rotation) << where;
    EXPECT_EQ(o->LossyScale(), r.scale) << where;
    Vec3 corners[4];
    o->WorldCorners(corners);
    for (const Object* up = o; up; up = up->Parent())
      for (const Vec3& c : corners) EXPECT_TRUE(up->SubtreeBounds().Contains(c.XY())) << where << " in " << up->Name();
  });
}

class TransformCache : public ::testing::Test {
protected:
  void SetUp() override {
    root = Object::Create("Root");
    root->SetSizeDelta({1080, 1920});
    panel = Object::Create("Panel", root);
    panel->SetAnchors({0.1f, 0.2f}, {0.9f, 0.6f});
    panel->SetSizeDelta({-20, 10});
    cell = Object::Create("Cell", panel);
    cell->SetSizeDelta({100, 80});
    cell->SetAnchoredPosition({30, -40});
    mark = Object::Create("Mark", cell);
    mark->SetAnchors({1, 1}, {1, 1});
    mark->SetSizeDelta({10, 10});
    other = Object::Create("Other", root);
    other->SetLocalPosition({-200, 300, 5});
    other->SetLocalRotation(30);
  }
  Scene scene;
  Object *root = nullptr, *panel = nullptr, *cell = nullptr, *mark = nullptr, *other = nullptr;
};

TEST_F(TransformCache, FollowsEveryChange) {
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"first query", [] {}},
      {"root moves", [&] { root->SetLocalPosition({15, -25, 3}); }},
      {"root scales", [&] { root->SetLocalScale({0.5f, 2, 1}); }},
      {"panel rotates", [&] { panel->SetLocalRotation(90); }},
      {"panel's anchors", [&] { panel->SetAnchors({0, 0}, {1, 0.5f}); }},
      {"panel's pivot", [&] { panel->SetPivot({0, 1}); }},
      {"root's size, which sizes the panel", [&] { root->SetSizeDelta({540, 960}); }},
      {"cell's anchored position", [&] { cell->SetAnchoredPosition({-5, 7}); }},
      {"cell's anchor min only", [&] { cell->SetAnchorMin({0.25f, 0.25f}); }},
      {"cell's anchor max only", [&] { cell->SetAnchorMax({0.75f, 0.5f}); }},
      {"mark placed in the world", [&] { mark->SetWorldPosition({400, 100, 2}); }},
      {"mark turned in the world", [&] { mark->SetWorldRotation(-45); }},
      {"cell stretched", [&] { cell->StretchToParent(); }},
      {"cell reparented, world kept", [&] { cell->SetParent(other, true); }},
      {"cell reparented, local kept", [&] { cell->SetParent(panel, false); }},
      {"cell made a root", [&] { cell->SetParent(nullptr, true); }},
      {"cell back under the panel", [&] { cell->SetParent(panel, true); }},
      {"panel hidden, then the root moves", [&] {
         panel->SetActive(false);
         root->SetLocalPosition({-60, 80, 0});
       }},
      {"panel shown again", [&] { panel->SetActive(true); }},
      {"panel reordered", [&] { panel->SetAsLastSibling(); }},
      {"a copy of the panel under other", [&] { Object::Instantiate(panel, other); }},
      {"mark destroyed", [&] { Object::DestroyImmediate(mark); }},
      {"a child added to the cell", [&] { Object::Create("New", cell)->SetSizeDelta({300, 300}); }},
      {"root collapsed to zero scale and back", [&] {
         root->SetLocalScale({0, 0, 1});
         (void)cell->LocalToWorld();
         root->SetLocalScale({1, 1, 1});
       }},
  };
  for (const auto& [name, change] : steps) {
    change();
    ExpectCacheFollows(scene, name);
  }
}

// A query in between that caches a child must not hide a later change of its parent.
TEST_F(TransformCache, ChildQueriedBetweenTwoMovesOfItsParent) {
  (void)mark->WorldPosition();
  panel->SetLocalPosition({1, 2, 0});
  (void)mark->WorldPosition();  // cleans mark and its chain; its siblings and the others stay marked
  root->SetLocalRotation(45);
  ExpectCacheFollows(scene, "after the second move");
}

TEST_F(TransformCache, SettingTheSameValueKeepsTheCache) {
  // No change, no new arithmetic: a canvas sets its layout every frame to the same values.
  const Affine before = mark->LocalToWorld();
  panel->SetAnchors(panel->AnchorMin(), panel->AnchorMax());
  panel->SetSizeDelta(panel->SizeDelta());
  panel->SetLocalPosition(panel->LocalPosition());
  panel->SetLocalScale(panel->LocalScale());
  ExpectSame(mark->LocalToWorld(), before, "same values");
  ExpectCacheFollows(scene, "same values");
}

}  // namespace
}  // namespace Engine
