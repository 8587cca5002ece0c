#pragma once
// An object of the scene tree: a name, a parent, ordered children, an active flag, a transform
// (with the UI rectangle every object carries) and the components it owns.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace Engine {

class Component;
class Scene;

// Source entity → its copy, filled while an object tree is copied; components use it to point
// their references at the copy's own objects instead of the original's.
class CloneMap {
public:
  void Add(const Entity* from, Entity* to) { map_[from] = to; }
  Entity* Find(const Entity* from) const {
    auto it = map_.find(from);
    return it == map_.end() ? nullptr : it->second;
  }
  template <typename T>
  void Remap(Handle<T>& h) const {
    if (T* p = h.Get())
      if (Entity* to = Find(p)) h = Handle<T>(static_cast<T*>(to));
  }

private:
  std::unordered_map<const Entity*, Entity*> map_;
};

class Object final : public Entity {
public:
  // Creates an active object under `parent`, or as a root of the current scene.
  static Object* Create(const std::string& name, Object* parent = nullptr);
  // Copies `source` and everything under it, components included, under `parent` (or as a root).
  // The copy is named "<name>(Clone)". Components of the copy are created, enabled and
  // queued for start as the copy's activity allows, after all references have been remapped.
  static Object* Instantiate(const Object* source, Object* parent = nullptr);

  // Marks the object for destruction at the end of the frame; it stops updating at once.
  static void Destroy(Object* obj);
  // Destroys the object and its subtree now: disable and destroy notices, then freed.
  static void DestroyImmediate(Object* obj);

  ~Object() override;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // --- names and tree ---
  const std::string& Name() const { return name_; }
  // Assigned into the name's storage: renaming a pooled object allocates nothing.
  void SetName(const std::string& name) { name_ = name; }
  void SetName(std::string&& name) { name_ = std::move(name); }
  Object* Parent() const { return parent_; }
  // Re-parents. With worldPositionStays the world position, rotation and scale are kept.
  void SetParent(Object* parent, bool worldPositionStays = true);
  std::size_t ChildCount() const { return children_.size(); }
  Object* Child(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  // Direct child with that exact name, the first in order.
  Object* FindChild(const std::string& name) const;
  // Path of child names separated by '/', e.g. "GamePlay-Content/txt-Bomb".
  Object* Find(const std::string& path) const;
  // First descendant (depth-first, in order) with that exact name.
  Object* FindDeep(const std::string& name) const;
  Object* Root();
  std::size_t SiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const Object* ancestor) const;
  std::string Path() const;  // names from the root, '/'-separated, for logs and dumps
  void ForEachDescendant(const std::function<void(Object*)>& fn, bool includeSelf = true);

  // --- activity ---
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool IsDestroying() const { return destroying_; }

  // --- components ---
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args);
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // The same walk without building a list: fn(T*) for each, in the same order.
  template <typename T, typename Fn>
  void ForEachComponentInChildren(Fn&& fn, bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  // Destroys one component at the frame end (or now).
  static void Destroy(Component* component);
  static void DestroyImmediate(Component* component);

  // --- transform ---
  // World transforms and rectangle sizes are cached and recomputed only after something they
  // depend on changed: every setter below marks the object and everything under it, and a query
  // recomputes the marked chain from the first clean ancestor down.
  Vec3 LocalPosition() const;
  void SetLocalPosition(Vec3 p);
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);
  float LocalRotation() const { return localRotation_; }  // degrees about z
  void SetLocalRotation(float degrees);
  Vec3 WorldPosition() const;
  void SetWorldPosition(Vec3 p);
  float WorldRotation() const { return Cached().worldRotation; }
  void SetWorldRotation(float degrees);
  Vec3 LossyScale() const { return Cached().lossyScale; }
  Affine LocalMatrix() const;
  Affine LocalToWorld() const { return Cached().localToWorld; }
  Affine WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().Apply(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().Apply(world); }

  // --- UI rectangle (every object has one; a plain object is a zero-size rectangle) ---
  Vec2 AnchorMin() const { return anchorMin_; }
  Vec2 AnchorMax() const { return anchorMax_; }
  Vec2 Pivot() const { return pivot_; }
  Vec2 AnchoredPosition() const { return anchoredPosition_; }
  Vec2 SizeDelta() const { return sizeDelta_; }
  void SetAnchors(Vec2 min, Vec2 max);
  void SetAnchorMin(Vec2 v) { SetAnchors(v, anchorMax_); }
  void SetAnchorMax(Vec2 v) { SetAnchors(anchorMin_, v); }
  void SetPivot(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetSizeDelta(Vec2 v);
  // Width and height of the rectangle, from the parent's rectangle, the anchors and the size delta.
  Vec2 RectSize() const { return Cached().rectSize; }
  // Lower-left corner of the rectangle in local coordinates (the pivot sits at the local origin).
  Vec2 RectMin() const;
  // Stretch to fill the parent: anchors (0,0)-(1,1), size delta 0, anchored position 0.
  void StretchToParent();
  // World-space corners of the rectangle: lower-left, upper-left, upper-right, lower-right.
  void WorldCorners(Vec3 out[4]) const;
  bool RectContainsWorldPoint(Vec2 world) const;

  // A world-space box around this object's rectangle and everything under it (active or not),
  // a little larger than exact; a subtree whose box misses a point has no rectangle there.
  struct Bounds {
    float minX, minY, maxX, maxY;
    bool Contains(Vec2 p) const { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; }
  };
  const Bounds& SubtreeBounds() const;

  // A system that keeps its own record of where some objects are (the 2D physics' grid of
  // colliders) watches them: a watched object whose transform changes is listed once, until the
  // system takes the list. Watches are counted, one per watching component.
  void Watch() { ++watchers_; }
  void Unwatch() { watchers_ -= watchers_ > 0 ? 1 : 0; }
  // Moves the watched objects that changed since the last call into `into` (emptied first).
  static void TakeMoved(std::vector<Handle<Object>>& into);

  Scene* GetScene() const { return scene_; }

private:
  friend class Scene;
  friend class Component;
  explicit Object(std::string name);
  Vec2 AnchorReference() const;  // local position of the anchor reference point, from the parent
  struct WorldCache {
    Affine localToWorld;
    Vec2 rectSize;
    float worldRotation = 0;
    Vec3 lossyScale = Vec3::One();
  };
  const WorldCache& Cached() const {
    if (transformDirty_) RefreshTransform();
    return cache_;
  }
  void RefreshTransform() const;
  // Something this object's transform or rectangle depends on changed: it and its subtree are
  // recomputed on their next query, and the boxes of its ancestors are grown or shrunk again.
  void MarkTransformDirty();
  void MarkBoundsDirtyUp();
  void AttachComponent(Component* c);
  void PropagateActive(bool parentActive);
  void MarkDestroying();
  void NotifyDestroy();  // disable/destroy notices for the whole subtree, children first
  std::unique_ptr<Object> DetachFromParent();
  static Object* CloneTree(const Object* src, Object* parent, CloneMap& map);

  std::string name_;
  Scene* scene_ = nullptr;
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;

  float z_ = 0;  // local z, kept beside the anchored position
  Vec3 localScale_ = Vec3::One();
  float localRotation_ = 0;
  Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{}, sizeDelta_{};

  // Invariants: a dirty transform has a dirty subtree (so marking stops at the first dirty one),
  // and a dirty box has a dirty parent box.
  mutable bool transformDirty_ = true;
  mutable bool boundsDirty_ = true;
  bool movedListed_ = false;
  std::uint32_t watchers_ = 0;
  mutable WorldCache cache_;
  mutable Bounds bounds_{};
};

}  // namespace Engine

#include "engine/core/Component.h"

namespace Engine {

template <typename T, typename... Args>
T* Object::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T* c = owned.get();
  c->template ConfigureFor<T>();
  components_.push_back(std::move(owned));
  AttachComponent(c);
  return c;
}

template <typename T>
T* Object::GetComponent() const {
  for (const auto& c : components_)
    if (!c->IsDestroying())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> Object::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (!c->IsDestroying())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <typename T>
T* Object::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const auto& ch : children_)
    if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  ForEachComponentInChildren<T>([&out](T* t) { out.push_back(t); }, includeInactive);
  return out;
}

template <typename T, typename Fn>
void Object::ForEachComponentInChildren(Fn&& fn, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_)
    if (!c->IsDestroying())
      if (auto* t = dynamic_cast<T*>(c.get())) fn(t);
  for (const auto& ch : children_) ch->ForEachComponentInChildren<T>(fn, includeInactive);
}

template <typename T>
T* Object::GetComponentInParent() const {
  for (const Object* o = this; o; o = o->parent_)
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace Engine
