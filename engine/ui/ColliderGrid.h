#pragma once
// The enabled 2D colliders filed in a uniform grid by their world boxes, so that a point or a
// short ray meets only the colliders near it. A collider is filed again only when its object's
// transform (or an ancestor's) or its own shape changed, which the object tree reports.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace Engine {

class BoxCollider2D;
class Object;

class ColliderGrid {
public:
  static ColliderGrid& Instance();

  void Add(BoxCollider2D* c);
  void Remove(BoxCollider2D* c);
  void Reshaped(BoxCollider2D* c);  // its size or offset changed

  const std::vector<BoxCollider2D*>& Enabled() const { return enabled_; }

  // Calls fn(c) once for each enabled collider whose world box may meet the box [lo, hi], in no
  // particular order (and for every enabled collider when the box is not finite).
  template <class Fn>
  void Query(Vec2 lo, Vec2 hi, Fn&& fn);

private:
  ColliderGrid();
  struct Box {
    float minX, minY, maxX, maxY;
  };
  static Box WorldBox(const BoxCollider2D& c);
  void Refresh();  // files again what moved or changed since the last query
  void File(BoxCollider2D* c);
  void Unfile(BoxCollider2D* c);
  std::vector<BoxCollider2D*>& Bucket(int x, int y);
  int CellOf(float v) const;

  static constexpr std::size_t kBuckets = 1024;
  static constexpr int kMaxSpan = 16;  // cells a side; a larger box goes on the large list
  std::vector<BoxCollider2D*> enabled_;
  std::vector<BoxCollider2D*> pending_;  // to be filed at the next query
  std::vector<BoxCollider2D*> large_;
  std::vector<std::vector<BoxCollider2D*>> buckets_;
  std::vector<Handle<Object>> moved_;
  float cell_ = 0;  // side of a grid cell in world units, set from the first colliders filed
  std::uint64_t visit_ = 0;
};

}  // namespace Engine

#include "engine/ui/BoxCollider2D.h"

namespace Engine {

template <class Fn>
void ColliderGrid::Query(Vec2 lo, Vec2 hi, Fn&& fn) {
  Refresh();
  const bool gridded = cell_ > 0 && std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(hi.x) && std::isfinite(hi.y);
  const int x0 = gridded ? CellOf(lo.x) : 0, x1 = gridded ? CellOf(hi.x) : 0;
  const int y0 = gridded ? CellOf(lo.y) : 0, y1 = gridded ? CellOf(hi.y) : 0;
  if (!gridded || static_cast<long long>(x1 - x0 + 1) * (y1 - y0 + 1) > static_cast<long long>(kBuckets)) {
    for (std::size_t i = 0; i < enabled_.size(); ++i) fn(enabled_[i]);
    return;
  }
  const std::uint64_t visit = ++visit_;
  auto meet = [&](BoxCollider2D* c) {
    if (c->visit_ == visit) return;
    c->visit_ = visit;
    fn(c);
  };
  for (std::size_t i = 0; i < large_.size(); ++i) meet(large_[i]);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const std::vector<BoxCollider2D*>& bucket = Bucket(x, y);
      for (std::size_t i = 0; i < bucket.size(); ++i) {
        BoxCollider2D* c = bucket[i];
        // A bucket is shared by every cell that hashes to it: only those filed over this cell.
        if (x >= c->cellX0_ && x <= c->cellX1_ && y >= c->cellY0_ && y <= c->cellY1_) meet(c);
      }
    }
}

}  // namespace Engine
