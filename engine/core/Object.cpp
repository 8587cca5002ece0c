/*
 * The scene tree's ownership, activity, destruction, copying and cached transforms live here. Each
 * object is owned by its parent's child list or by the scene's roots, and re-parenting moves that
 * owning pointer. Transform setters store a local value and mark the subtree dirty; the next query
 * recomputes from the nearest clean ancestor down. Destroy only flags and queues with the scene,
 * while DestroyImmediate sends the notices and frees at once. Changes that may show move DrawStamp
 * on.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/DrawStamp.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace Engine {

Object::Object(std::string name) : name_(std::move(name)) {}

Object::~Object() {
  // Children first, so that a component never outlives the objects below it.
  while (!children_.empty()) children_.pop_back();
  while (!components_.empty()) components_.pop_back();
}

Object* Object::Create(const std::string& name, Object* parent) {
  Scene* scene = parent ? parent->scene_ : Scene::Current();
  assert(scene && "Object::Create needs a scene: construct an Engine::Scene first");
  std::unique_ptr<Object> owned(new Object(name));
  Object* obj = owned.get();
  obj->scene_ = scene;
  obj->parent_ = parent;
  // Set directly, not through PropagateActive: the new object has no components or children to
  // tell.
  obj->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
  if (parent)
    parent->children_.push_back(std::move(owned));
  else
    scene->AddRoot(std::move(owned));
  // The object starts with a dirty box, but its ancestors may hold clean boxes that do not count
  // it yet. This needs parent_ to be set.
  obj->MarkBoundsDirtyUp();
  DrawStamp::Bump();
  return obj;
}

// --- tree ---

Object* Object::FindChild(const std::string& name) const {
  for (const auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

// Empty parts are skipped, so "/A//B" finds the same object as "A/B", and an empty path gives this
// object itself.
Object* Object::Find(const std::string& path) const {
  const Object* cur = this;
  std::size_t start = 0;
  while (cur && start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!part.empty()) cur = cur->FindChild(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Object*>(cur);
}

// A child's whole subtree is searched before its next sibling, so a deep match under the first
// child wins over a direct second child.
Object* Object::FindDeep(const std::string& name) const {
  for (const auto& c : children_) {
    if (c->name_ == name) return c.get();
    if (Object* found = c->FindDeep(name)) return found;
  }
  return nullptr;
}

Object* Object::Root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

std::size_t Object::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->Roots();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return i;
  return 0;
}

void Object::SetSiblingIndex(std::size_t index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  const std::size_t from = SiblingIndex();
  if (list.empty()) return;
  index = std::min(index, list.size() - 1);
  if (from == index) return;
  auto owned = std::move(list[from]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
  // The index counts places after the removal. Moving A to 2 in A B C D leaves B C D, then gives B
  // C A D, with A at index 2.
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
  DrawStamp::Bump();
}

// The largest size_t is clamped to the last index by SetSiblingIndex.
void Object::SetAsLastSibling() { SetSiblingIndex(static_cast<std::size_t>(-1)); }
void Object::SetAsFirstSibling() { SetSiblingIndex(0); }

// The walk starts at this object, so an object counts as its own child. SetParent relies on that
// to refuse making an object its own parent.
bool Object::IsChildOf(const Object* ancestor) const {
  for (const Object* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

std::string Object::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

void Object::ForEachDescendant(const std::function<void(Object*)>& fn, bool includeSelf) {
  if (includeSelf) fn(this);
  // The index loop reads the size again each time, so `fn` may append children without breaking
  // the walk; they are visited too.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachDescendant(fn, true);
}

// Ownership passes to the caller: dropping the result destroys the object and everything under it.
std::unique_ptr<Object> Object::DetachFromParent() {
  DrawStamp::Bump();
  if (!parent_) return scene_->DetachRoot(this);
  // Done while parent_ is still set, since the old ancestors' boxes may have to shrink.
  parent_->MarkBoundsDirtyUp();
  auto& list = parent_->children_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == this) {
      auto owned = std::move(*it);
      list.erase(it);
      parent_ = nullptr;
      return owned;
    }
  return nullptr;
}

void Object::SetParent(Object* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) {
    Log::Error("SetParent: " + name_ + " cannot become a child of its own descendant " + parent->name_);
    return;
  }
  // Read before detaching, because these values come from the old chain of parents.
  const Vec3 worldPos = WorldPosition();
  const float worldRot = WorldRotation();
  const Vec3 worldScale = LossyScale();
  auto owned = DetachFromParent();
  if (!owned) return;
  parent_ = parent;
  if (parent)
    parent->children_.push_back(std::move(owned));
  else
    scene_->AddRoot(std::move(owned));
  MarkTransformDirty();
  // MarkTransformDirty returns early when the object was dirty already, and would then leave the
  // new ancestors' boxes unmarked.
  MarkBoundsDirtyUp();
  if (worldPositionStays) {
    const float parentRot = parent ? parent->WorldRotation() : 0.0f;
    const Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
    auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
    // World rotation 90 under a parent at 30 becomes local 60; world scale 2 under a parent scale
    // of 4 becomes 0.5. The fields can be written directly because the transform is already marked
    // and nothing in between reads this object's cache.
    localRotation_ = worldRot - parentRot;
    localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    SetWorldPosition(worldPos);
  }
  // Comes last, so that components woken or put to sleep by the move see the final parent and
  // transform.
  PropagateActive(parent ? parent->activeInHierarchy_ : true);
}

// --- activity ---

void Object::SetActive(bool active) {
  if (active != activeSelf_) DrawStamp::Bump();
  activeSelf_ = active;
  PropagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Object::PropagateActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // Stopping here keeps components from being told twice. It also spares the subtree: children
  // depend on this object only through this value.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->UpdateLifecycle();
  // Passes the member and not `now`: if a component switched this object again during the loop
  // above, the children get the latest state.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->PropagateActive(activeInHierarchy_);
}

void Object::AttachComponent(Component* c) {
  // The owner is set and the component registered before UpdateLifecycle, so a component that
  // wakes there already has its object.
  c->object_ = this;
  DrawStamp::Bump();
  scene_->RegisterBehaviour(c);
  c->UpdateLifecycle();
}

// --- destruction ---

void Object::MarkDestroying() {
  DrawStamp::Bump();
  destroying_ = true;
  // With the flag set here, a later Destroy of one of these components returns early and is not
  // queued separately.
  for (auto& c : components_) c->destroying_ = true;
  for (auto& ch : children_) ch->MarkDestroying();
}

void Object::NotifyDestroy() {
  DrawStamp::Bump();
  destroying_ = true;
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->NotifyDestroy();
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->NotifyDestroy();
}

void Object::Destroy(Object* obj) {
  // The flag also covers descendants of an object already marked, so destroying one of them
  // afterwards queues nothing.
  if (!obj || obj->destroying_) return;
  obj->MarkDestroying();
  obj->scene_->destroyObjects_.push_back(obj);
}

void Object::DestroyImmediate(Object* obj) {
  if (!obj) return;
  // The notices may end up destroying the object themselves; the handle then reads as empty where
  // the raw pointer would dangle.
  Handle<Object> h(obj);
  obj->NotifyDestroy();
  if (Object* still = h.Get()) still->DetachFromParent();  // the unique_ptr dies here
}

void Object::Destroy(Component* component) {
  if (!component || component->destroying_) return;
  component->destroying_ = true;
  DrawStamp::Bump();
  component->object_->scene_->destroyComponents_.push_back(component);
}

void Object::DestroyImmediate(Component* component) {
  if (!component) return;
  Handle<Component> h(component);
  component->NotifyDestroy();
  Component* c = h.Get();
  if (!c) return;
  auto& list = c->object_->components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == c) {
      // Moved out before the erase, so the component's destructor runs only at the end of this
      // block, when the list is whole again.
      auto owned = std::move(*it);
      list.erase(it);
      DrawStamp::Bump();
      break;
    }
}

// --- copies ---

Object* Object::CloneTree(const Object* src, Object* parent, CloneMap& map) {
  Scene* scene = parent ? parent->scene_ : (src->scene_ ? src->scene_ : Scene::Current());
  std::unique_ptr<Object> owned(new Object(src->name_));
  Object* dst = owned.get();
  dst->scene_ = scene;
  dst->parent_ = parent;
  dst->activeSelf_ = src->activeSelf_;
  // Left false even under an active parent. PropagateActive at the end of Instantiate acts only on
  // a change, so starting at true would leave the copied components asleep.
  dst->activeInHierarchy_ = false;
  dst->z_ = src->z_;
  dst->localScale_ = src->localScale_;
  dst->localRotation_ = src->localRotation_;
  dst->anchorMin_ = src->anchorMin_;
  dst->anchorMax_ = src->anchorMax_;
  dst->pivot_ = src->pivot_;
  dst->anchoredPosition_ = src->anchoredPosition_;
  dst->sizeDelta_ = src->sizeDelta_;
  map.Add(src, dst);
  DrawStamp::Bump();
  if (parent)
    parent->children_.push_back(std::move(owned));
  else
    scene->AddRoot(std::move(owned));
  for (const auto& c : src->components_) {
    if (c->destroying_) continue;
    if (!c->cloner_) {
      Log::Error("Instantiate: a component of " + src->name_ + " cannot be copied and was left out");
      continue;
    }
    Component* copy = c->cloner_(*c);
    map.Add(c.get(), copy);
    // Stored without AttachComponent, which would wake the component while the rest of the tree
    // and its references are unfinished.
    dst->components_.emplace_back(copy);
  }
  for (const auto& ch : src->children_)
    if (!ch->destroying_) CloneTree(ch.get(), dst, map);
  return dst;
}

Object* Object::Instantiate(const Object* source, Object* parent) {
  if (!source) return nullptr;
  CloneMap map;
  Object* copy = CloneTree(source, parent, map);
  copy->name_ = source->name_ + "(Clone)";
  // CloneTree does not mark the parent's box. One walk up from the top copy is enough, as every
  // new object below starts dirty.
  copy->MarkBoundsDirtyUp();
  // Remap first, attach next, wake last: Awake and OnEnable see a finished tree.
  copy->ForEachDescendant([&](Object* o) {
    for (auto& c : o->components_) c->RemapReferences(map);
  });
  // A separate pass, so every component of the copy has its owner and is registered before the
  // first one wakes.
  copy->ForEachDescendant([&](Object* o) {
    for (auto& c : o->components_) {
      c->object_ = o;
      o->scene_->RegisterBehaviour(c.get());
    }
  });
  copy->PropagateActive(parent ? parent->activeInHierarchy_ : true);
  return copy;
}

// --- transform ---

namespace {
std::vector<Handle<Object>>& MovedList() {
  static std::vector<Handle<Object>> moved;
  return moved;
}
}  // namespace

void Object::TakeMoved(std::vector<Handle<Object>>& into) {
  into.clear();
  into.swap(MovedList());
  // Clearing the flag lets an object be listed again. Handles to objects destroyed meanwhile stay
  // in the list and read as empty, so the caller must check each one.
  for (const auto& h : into)
    if (Object* o = h.Get()) o->movedListed_ = false;
}

void Object::MarkTransformDirty() {
  DrawStamp::Bump();  // the value changed even when the cache is already marked
  if (transformDirty_) return;  // its subtree is dirty already, and so are its ancestors' boxes
  transformDirty_ = true;
  boundsDirty_ = true;
  // Reached only when a clean transform turns dirty. After taking the list, a watching system has
  // to query the transform, which makes it clean again; otherwise later moves return above and are
  // not listed.
  if (watchers_ > 0 && !movedListed_) {
    movedListed_ = true;
    MovedList().emplace_back(this);
  }
  for (const auto& ch : children_) ch->MarkTransformDirty();
  // The children's own walks stop at this object, whose box is already dirty, so the ancestors are
  // climbed once for the whole subtree.
  MarkBoundsDirtyUp();
}

void Object::MarkBoundsDirtyUp() {
  boundsDirty_ = true;
  for (const Object* o = parent_; o && !o->boundsDirty_; o = o->parent_) o->boundsDirty_ = true;
}

void Object::RefreshTransform() const {
  // The same arithmetic, in the same order, as computing each value from the root.
  const WorldCache* parent = parent_ ? &parent_->Cached() : nullptr;
  // Under a 200x100 parent, anchors (0,0)-(1,1) with size delta (-20,-10) give 180x90. With equal
  // anchors the parent's size drops out and the size delta is the size.
  cache_.rectSize = (parent ? parent->rectSize : Vec2{}) * (anchorMax_ - anchorMin_) + sizeDelta_;
  // LocalMatrix must read only the parent's rectangle: asking for this object's own RectSize here
  // would start the refresh again without end, as transformDirty_ is still set.
  const Affine local = LocalMatrix();
  cache_.localToWorld = parent ? parent->localToWorld * local : local;
  // Angles are simply added and not wrapped, so 350 under 20 reads 370.
  cache_.worldRotation = parent ? parent->worldRotation + localRotation_ : localRotation_;
  cache_.lossyScale = parent ? Vec3{parent->lossyScale.x * localScale_.x, parent->lossyScale.y * localScale_.y,
                                    parent->lossyScale.z * localScale_.z}
                             : localScale_;
  transformDirty_ = false;
}

Vec2 Object::RectMin() const { return (pivot_ * RectSize()) * -1.0f; }

Vec2 Object::AnchorReference() const {
  if (!parent_) return {};
  const Vec2 ps = parent_->RectSize();
  const Vec2 pmin = (parent_->pivot_ * ps) * -1.0f;
  // The pivot picks a point between the anchors. For a parent 200 wide with pivot 0.5, anchors 0
  // and 1 and pivot 0.25 give -100 + 200 * 0.25 = -50.
  return pmin + ps * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

Vec3 Object::LocalPosition() const {
  const Vec2 p = AnchorReference() + anchoredPosition_;
  return {p.x, p.y, z_};
}

void Object::SetLocalPosition(Vec3 p) {
  // Only the offset from the anchor point is stored, so a later resize of the parent can move the
  // object. With the anchor point at x 100, local x 80 is kept as -20.
  const Vec2 anchored = Vec2{p.x, p.y} - AnchorReference();
  if (anchored == anchoredPosition_ && p.z == z_) return;
  anchoredPosition_ = anchored;
  z_ = p.z;
  MarkTransformDirty();
}

void Object::SetLocalScale(Vec3 s) {
  if (s == localScale_) return;
  localScale_ = s;
  MarkTransformDirty();
}

void Object::SetLocalRotation(float degrees) {
  if (degrees == localRotation_) return;
  localRotation_ = degrees;
  MarkTransformDirty();
}

void Object::SetAnchors(Vec2 min, Vec2 max) {
  if (min == anchorMin_ && max == anchorMax_) return;
  anchorMin_ = min;
  anchorMax_ = max;
  MarkTransformDirty();
}

void Object::SetPivot(Vec2 v) {
  if (v == pivot_) return;
  pivot_ = v;
  MarkTransformDirty();
}

void Object::SetAnchoredPosition(Vec2 v) {
  if (v == anchoredPosition_) return;
  anchoredPosition_ = v;
  MarkTransformDirty();
}

void Object::SetSizeDelta(Vec2 v) {
  if (v == sizeDelta_) return;
  sizeDelta_ = v;
  MarkTransformDirty();
}

// The pivot is left alone: the anchor point shifts with it, so the unscaled, unrotated rectangle
// covers the parent's for every pivot.
void Object::StretchToParent() {
  SetAnchors({0, 0}, {1, 1});
  SetSizeDelta({});
  SetAnchoredPosition({});
}

Affine Object::LocalMatrix() const { return Affine::TRS(LocalPosition(), localRotation_, localScale_); }

Vec3 Object::WorldPosition() const {
  const Affine& m = Cached().localToWorld;
  return {m.tx, m.ty, m.tz};
}

void Object::SetWorldPosition(Vec3 p) { SetLocalPosition(parent_ ? parent_->WorldToLocal().Apply(p) : p); }

void Object::SetWorldRotation(float degrees) { SetLocalRotation(degrees - (parent_ ? parent_->WorldRotation() : 0.0f)); }

void Object::WorldCorners(Vec3 out[4]) const {
  const Vec2 mn = RectMin();
  const Vec2 sz = RectSize();
  const Affine m = LocalToWorld();
  out[0] = m.Apply({mn.x, mn.y, 0});
  out[1] = m.Apply({mn.x, mn.y + sz.y, 0});
  out[2] = m.Apply({mn.x + sz.x, mn.y + sz.y, 0});
  out[3] = m.Apply({mn.x + sz.x, mn.y, 0});
}

bool Object::RectContainsWorldPoint(Vec2 world) const {
  const Affine& m = Cached().localToWorld;
  // A rectangle flattened to a line or point has no inverse transform, so it contains nothing.
  if (m.Determinant() == 0) return false;
  // Testing in local space turns a rotated or scaled rectangle into two plain range checks, edges
  // included.
  const Vec3 local = m.Inverse().Apply({world.x, world.y, 0});
  const Vec2 mn = RectMin();
  const Vec2 sz = RectSize();
  return local.x >= mn.x && local.x <= mn.x + sz.x && local.y >= mn.y && local.y <= mn.y + sz.y;
}

const Object::Bounds& Object::SubtreeBounds() const {
  if (!boundsDirty_) return bounds_;
  Vec3 corners[4];
  WorldCorners(corners);
  Bounds b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const Vec3& p : corners) {
    b.minX = std::min(b.minX, p.x), b.maxX = std::max(b.maxX, p.x);
    b.minY = std::min(b.minY, p.y), b.maxY = std::max(b.maxY, p.y);
  }
  for (const auto& ch : children_) {
    // Clean children return their stored box at once, so only the changed branches are computed
    // again.
    const Bounds& cb = ch->SubtreeBounds();
    b.minX = std::min(b.minX, cb.minX), b.maxX = std::max(b.maxX, cb.maxX);
    b.minY = std::min(b.minY, cb.minY), b.maxY = std::max(b.maxY, cb.maxY);
  }
  // The exact tests map the point back through the inverse transform, whose rounding differs
  // from the corners' a little; a slightly larger box never drops a point they would take.
  // A box that is not finite (a collapsed or overflowing transform) takes every point.
  const float slack = 1e-4f * (std::fabs(b.minX) + std::fabs(b.maxX) + std::fabs(b.minY) + std::fabs(b.maxY)) + 1e-6f;
  // The slack sums all four edges, so one infinite or NaN edge shows up in this single test. For a
  // box from (-100,-50) to (100,50) it is about 0.03.
  if (std::isfinite(slack)) {
    bounds_ = {b.minX - slack, b.minY - slack, b.maxX + slack, b.maxY + slack};
  } else {
    constexpr float inf = std::numeric_limits<float>::infinity();
    bounds_ = {-inf, -inf, inf, inf};
  }
  boundsDirty_ = false;
  return bounds_;
}

}  // namespace Engine
