/*
 * Files colliders into hashed grid buckets lazily. Add and Reshaped only queue a collider as
 * pending; Refresh, which Query runs first, files again the colliders of moved objects, then the
 * pending ones. File records the covered cell range in the collider itself, and Unfile depends on
 * that range to find the entries again. Colliders covering too many cells, or without a finite
 * box, go on one separate list.
 */
#include "engine/ui/ColliderGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"

namespace Engine {

namespace {
// Fills the gap with the last entry instead of shifting, so the list's order is not kept. Removes
// one entry at most, and none if absent.
void EraseOne(std::vector<BoxCollider2D*>& list, BoxCollider2D* c) {
  auto it = std::find(list.begin(), list.end(), c);
  if (it == list.end()) return;
  *it = list.back();
  list.pop_back();
}
}  // namespace

ColliderGrid& ColliderGrid::Instance() {
  static ColliderGrid grid;
  return grid;
}

ColliderGrid::ColliderGrid() : buckets_(kBuckets) {}

void ColliderGrid::Add(BoxCollider2D* c) {
  // A repeated Add stops here, so Watch and the Unwatch in Remove stay paired.
  if (std::find(enabled_.begin(), enabled_.end(), c) != enabled_.end()) return;
  enabled_.push_back(c);
  c->GetObject()->Watch();
  pending_.push_back(c);
}

void ColliderGrid::Remove(BoxCollider2D* c) {
  auto it = std::find(enabled_.begin(), enabled_.end(), c);
  if (it == enabled_.end()) return;
  enabled_.erase(it);  // keeps the order of the others
  if (Object* o = c->GetObject()) o->Unwatch();
  EraseOne(pending_, c);
  Unfile(c);
  if (enabled_.empty()) cell_ = 0;  // the next colliders may be of another size altogether
}

void ColliderGrid::Reshaped(BoxCollider2D* c) {
  if (std::find(enabled_.begin(), enabled_.end(), c) == enabled_.end()) return;
  if (std::find(pending_.begin(), pending_.end(), c) == pending_.end()) pending_.push_back(c);
}

ColliderGrid::Box ColliderGrid::WorldBox(const BoxCollider2D& c) {
  Vec2 corners[4];
  c.WorldCorners(corners);
  Box b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const Vec2& p : corners) {
    b.minX = std::min(b.minX, p.x), b.maxX = std::max(b.maxX, p.x);
    b.minY = std::min(b.minY, p.y), b.maxY = std::max(b.maxY, p.y);
  }
  // The exact tests go back through the inverse transform; a box a little larger never misses.
  const float slack = 1e-4f * (std::fabs(b.minX) + std::fabs(b.maxX) + std::fabs(b.minY) + std::fabs(b.maxY)) + 1e-6f;
  return {b.minX - slack, b.minY - slack, b.maxX + slack, b.maxY + slack};
}

int ColliderGrid::CellOf(float v) const {
  // Rounds down, not towards zero: with a cell of 2, -0.5 falls in cell -1. The clamp keeps the
  // cast, and differences between two cells, within int.
  const double cell = std::floor(static_cast<double>(v) / cell_);
  constexpr double kLimit = 1 << 28;
  return static_cast<int>(std::clamp(cell, -kLimit, kLimit));
}

std::vector<BoxCollider2D*>& ColliderGrid::Bucket(int x, int y) {
  const auto h = (static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(y) * 19349663u);
  return buckets_[h % kBuckets];
}

void ColliderGrid::Unfile(BoxCollider2D* c) {
  if (!c->filed_) return;
  if (c->large_) {
    EraseOne(large_, c);
  } else {
    // Takes one entry per covered cell, just as File added them: two cells may hash to the same
    // bucket, which then holds the collider twice.
    for (int y = c->cellY0_; y <= c->cellY1_; ++y)
      for (int x = c->cellX0_; x <= c->cellX1_; ++x) EraseOne(Bucket(x, y), c);
  }
  c->filed_ = c->large_ = false;
}

void ColliderGrid::File(BoxCollider2D* c) {
  // Must come before the range is overwritten, since the old range locates the old entries.
  Unfile(c);
  const Box b = WorldBox(*c);
  const bool finite = std::isfinite(b.minX) && std::isfinite(b.minY) && std::isfinite(b.maxX) && std::isfinite(b.maxY);
  c->filed_ = true;
  if (finite) {
    c->cellX0_ = CellOf(b.minX), c->cellX1_ = CellOf(b.maxX);
    c->cellY0_ = CellOf(b.minY), c->cellY1_ = CellOf(b.maxY);
  }
  // A difference of 15 is 16 cells and still goes in buckets; 16 is 17 cells and counts as large.
  if (!finite || c->cellX1_ - c->cellX0_ >= kMaxSpan || c->cellY1_ - c->cellY0_ >= kMaxSpan) {
    c->large_ = true;
    large_.push_back(c);
    return;
  }
  for (int y = c->cellY0_; y <= c->cellY1_; ++y)
    for (int x = c->cellX0_; x <= c->cellX1_; ++x) Bucket(x, y).push_back(c);
}

void ColliderGrid::Refresh() {
  // Whatever moved: every enabled collider on those objects is filed again.
  Object::TakeMoved(moved_);
  for (const auto& h : moved_) {
    const Object* o = h.Get();
    if (!o) continue;
    for (const auto& comp : o->Components())
      if (auto* c = dynamic_cast<BoxCollider2D*>(comp.get()); c && c->filed_) File(c);
  }
  if (pending_.empty()) return;
  // Chosen once and kept while any collider is enabled, because the filed ranges are counted in
  // this unit.
  if (cell_ <= 0) {
    // The grid's cell is the typical collider: the median of the larger sides of those filed first.
    std::vector<float> sides;
    for (const BoxCollider2D* c : pending_) {
      const Box b = WorldBox(*c);
      const float side = std::max(b.maxX - b.minX, b.maxY - b.minY);
      if (std::isfinite(side) && side > 0) sides.push_back(side);
    }
    if (sides.empty()) sides.push_back(1);
    // Only the middle element needs its sorted place: sides 1, 2, 3 and 50 give index 2, so a cell
    // of 3.
    std::nth_element(sides.begin(), sides.begin() + static_cast<std::ptrdiff_t>(sides.size() / 2), sides.end());
    cell_ = sides[sides.size() / 2];
  }
  for (BoxCollider2D* c : pending_) File(c);
  pending_.clear();
}

}  // namespace Engine
