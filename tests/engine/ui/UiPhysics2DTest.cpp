#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Physics2D.h"

namespace Engine {
namespace {

constexpr float kTol = 1e-4f;

class UiPhysics2D : public ::testing::Test {
protected:
  BoxCollider2D* BoxAt(const char* name, Vec2 center, Vec2 size, Object* parent = nullptr) {
    Object* o = Object::Create(name, parent);
    o->SetLocalPosition({center.x, center.y, 0});
    return o->AddComponent<BoxCollider2D>(size);
  }
  Scene scene;
};

TEST_F(UiPhysics2D, ShortRayDownFromACell) {
  BoxCollider2D* start = BoxAt("Start", {0, 0}, {1, 1});
  BoxCollider2D* below = BoxAt("Below", {0, -0.8f}, {1, 1});  // top edge 0.3 below the origin
  BoxCollider2D* far = BoxAt("Far", {0, -2}, {1, 1});         // top edge 1.5 below
  const Vec2 origin{0, 0};
  const Vec2 down{0, -3};  // any length: the direction is normalised

  RaycastHit2D hit = Physics2D::Raycast(origin, down, 1);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, start);  // the origin is inside: met first, at distance 0
  EXPECT_EQ(hit.distance, 0.0f);
  EXPECT_EQ(hit.fraction, 0.0f);
  EXPECT_EQ(hit.point, origin);

  start->SetEnabled(false);
  hit = Physics2D::Raycast(origin, down, 1);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, below);
  EXPECT_NEAR(hit.distance, 0.3f, kTol);
  EXPECT_NEAR(hit.fraction, 0.3f, kTol);
  EXPECT_NEAR(hit.point.y, -0.3f, kTol);
  EXPECT_EQ(hit.point.x, 0.0f);

  below->GetObject()->SetActive(false);
  EXPECT_FALSE(Physics2D::Raycast(origin, down, 1));  // the far one is beyond the distance
  hit = Physics2D::Raycast(origin, down, 2);
  EXPECT_EQ(hit.collider, far);
  EXPECT_NEAR(hit.distance, 1.5f, kTol);
  EXPECT_NEAR(hit.fraction, 0.75f, kTol);
  EXPECT_FALSE(Physics2D::Raycast(origin, {0, 1}, 5));  // pointing away
  EXPECT_FALSE(Physics2D::Raycast(origin, {0, 0}, 5));  // no direction: only a box around the origin
  EXPECT_FALSE(Physics2D::Raycast(origin, down, -1));

  start->SetEnabled(true);
  EXPECT_EQ(Physics2D::Raycast(origin, {0, 0}, 5).collider, start);
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}), start);  // edges count as inside
  EXPECT_EQ(Physics2D::OverlapPoint({0, -0.6f}), nullptr);  // the box below is inactive
  below->GetObject()->SetActive(true);
  EXPECT_EQ(Physics2D::OverlapPoint({0, -0.6f}), below);
  Object::DestroyImmediate(below->GetObject());
  EXPECT_EQ(Physics2D::OverlapPoint({0, -0.6f}), nullptr);
}

TEST_F(UiPhysics2D, CollidersFollowARotatedScaledParent) {
  Object* board = Object::Create("Board");
  board->SetLocalPosition({10, 5, 0});
  board->SetLocalRotation(90);
  board->SetLocalScale({2, 3, 1});
  BoxCollider2D* cell = BoxAt("Cell", {1, 0}, {1, 0.5f}, board);
  cell->SetOffset({0, 0.5f});
  // Local box x in [-0.5, 0.5], y in [0.25, 0.75] around (1, 0) in the board: in the world,
  // x in [7.75, 9.25] and y in [6, 8].
  EXPECT_EQ(Physics2D::OverlapPoint({8.5f, 7}), cell);
  EXPECT_EQ(Physics2D::OverlapPoint({7.8f, 6.05f}), cell);
  EXPECT_EQ(Physics2D::OverlapPoint({9.5f, 7}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({8.5f, 8.1f}), nullptr);

  RaycastHit2D hit = Physics2D::Raycast({0, 7}, {1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit.distance, 7.75f, kTol);
  EXPECT_NEAR(hit.fraction, 0.775f, kTol);
  EXPECT_NEAR(hit.point.x, 7.75f, kTol);
  EXPECT_FALSE(Physics2D::Raycast({0, 7}, {1, 0}, 7.7f));
  hit = Physics2D::Raycast({8.5f, 0}, {0, 1}, 10);
  EXPECT_NEAR(hit.distance, 6.0f, kTol);

  // A unit square turned 45°: a diamond reaching 0.7071 along the axes.
  BoxCollider2D* diamond = BoxAt("Diamond", {0, 20}, {1, 1});
  diamond->GetObject()->SetLocalRotation(45);
  EXPECT_EQ(Physics2D::OverlapPoint({0.6f, 20}), diamond);
  EXPECT_EQ(Physics2D::OverlapPoint({0.4f, 20.4f}), nullptr);
  hit = Physics2D::Raycast({-5, 20}, {1, 0}, 10);
  EXPECT_EQ(hit.collider, diamond);
  EXPECT_NEAR(hit.distance, 5 - 0.70711f, kTol);

  board->SetLocalScale({0, 3, 1});  // collapsed: found by nothing
  EXPECT_EQ(Physics2D::OverlapPoint({8.5f, 7}), nullptr);
  EXPECT_FALSE(Physics2D::Raycast({0, 7}, {1, 0}, 10));
}

TEST_F(UiPhysics2D, TiesGoToTreeOrder) {
  Object* first = Object::Create("First");
  Object* second = Object::Create("Second");
  // Enabled in the opposite order to the tree.
  auto* b = second->AddComponent<BoxCollider2D>(Vec2{2, 2});
  auto* a = first->AddComponent<BoxCollider2D>(Vec2{2, 2});
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), a);
  EXPECT_EQ(Physics2D::Raycast({0, 5}, {0, -1}, 10).collider, a);  // both met 4 units down
  second->SetAsFirstSibling();
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), b);
  EXPECT_EQ(Physics2D::Raycast({0, 5}, {0, -1}, 10).collider, b);

  // A parent comes before its children, an object's colliders in the order they were added.
  Object* child = Object::Create("Child", second);
  auto* c = child->AddComponent<BoxCollider2D>(Vec2{1, 1});
  auto* b2 = second->AddComponent<BoxCollider2D>(Vec2{1, 1});
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), b);
  b->SetEnabled(false);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), b2);
  b2->SetEnabled(false);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), c);
  // Nearer wins over tree order: the ray from the side meets the wide first box before the child.
  EXPECT_EQ(Physics2D::Raycast({-5, 0}, {1, 0}, 10).collider, a);
  EXPECT_NEAR(Physics2D::Raycast({-5, 0}, {1, 0}, 10).distance, 4.0f, kTol);
}

// The grid files each collider by its world box; every change that moves a box must be seen. A
// 10 x 10 board of unit cells under a parent: each probe of a cell's centre finds that cell, and
// only that one, after each step.
TEST_F(UiPhysics2D, TheGridFollowsEveryChange) {
  Object* board = Object::Create("Board");
  Object* other = Object::Create("Other");
  other->SetLocalPosition({100, 0, 0});
  std::vector<BoxCollider2D*> cells;
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 10; ++c)
      cells.push_back(BoxAt(("Cell_" + std::to_string(r) + "_" + std::to_string(c)).c_str(),
                            {static_cast<float>(c), static_cast<float>(r)}, {0.9f, 0.9f}, board));
  // Where cell i's centre is now, from its own transform (not through the grid).
  auto expectCells = [&](const char* step) {
    for (BoxCollider2D* cell : cells) {
      const bool findable = cell->IsActiveAndEnabled();
      Vec2 corners[4];
      cell->WorldCorners(corners);
      const Vec2 centre = (corners[0] + corners[2]) * 0.5f;
      EXPECT_EQ(Physics2D::OverlapPoint(centre), findable ? cell : nullptr) << step << ": " << cell->GetObject()->Name();
      if (findable) {
        EXPECT_EQ(Physics2D::Raycast(centre + Vec2{0, 0.3f}, {0, -1}, 0.3f).collider, cell) << step;
      }
    }
  };
  expectCells("built");
  const Vec2 oldCentre{3, 4};
  board->SetLocalPosition({-20, 7, 0});
  expectCells("board moved");
  EXPECT_EQ(Physics2D::OverlapPoint(oldCentre), nullptr);  // nothing left behind where it was
  board->SetLocalScale({2, 0.5f, 1});
  board->SetLocalRotation(30);
  expectCells("board scaled and turned");
  cells[5]->GetObject()->SetParent(other, true);
  other->SetLocalPosition({-40, 3, 0});
  expectCells("a cell under another parent that moved");
  cells[6]->GetObject()->SetActive(false);
  cells[7]->SetEnabled(false);
  board->SetLocalPosition({0, 0, 0});  // moved while two are off
  expectCells("two off, board moved");
  cells[6]->GetObject()->SetActive(true);
  cells[7]->SetEnabled(true);
  expectCells("back on");
  cells[8]->SetSize({0.2f, 0.2f});
  cells[9]->SetOffset({0.3f, 0});
  expectCells("reshaped");
  BoxCollider2D* huge = BoxAt("Huge", {0, 0}, {1000, 1000});  // far larger than the grid's cell
  EXPECT_EQ(Physics2D::OverlapPoint({400, -400}), huge);
  Object::DestroyImmediate(cells[0]->GetObject());
  cells.erase(cells.begin());
  huge->SetEnabled(false);
  expectCells("one destroyed");
}

}  // namespace
}  // namespace Engine
