#include "engine/core/Object.h"

#include <algorithm>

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
  obj->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
  if (parent)
    parent->children_.push_back(std::move(owned));
  else
    scene->AddRoot(std::move(owned));
  return obj;
}

// --- tree ---

Object* Object::FindChild(const std::string& name) const {
  for (const auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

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
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
}

void Object::SetAsLastSibling() { SetSiblingIndex(static_cast<std::size_t>(-1)); }
void Object::SetAsFirstSibling() { SetSiblingIndex(0); }

bool Object::IsChildOf(const Object* ancestor) const {
  for (const Object* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

std::string Object::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

void Object::ForEachDescendant(const std::function<void(Object*)>& fn, bool includeSelf) {
  if (includeSelf) fn(this);
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachDescendant(fn, true);
}

std::unique_ptr<Object> Object::DetachFromParent() {
  if (!parent_) return scene_->DetachRoot(this);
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
  if (worldPositionStays) {
    const float parentRot = parent ? parent->WorldRotation() : 0.0f;
    const Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
    auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
    localRotation_ = worldRot - parentRot;
    localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    SetWorldPosition(worldPos);
  }
  PropagateActive(parent ? parent->activeInHierarchy_ : true);
}

// --- activity ---

void Object::SetActive(bool active) {
  activeSelf_ = active;
  PropagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Object::PropagateActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->UpdateLifecycle();
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->PropagateActive(activeInHierarchy_);
}

void Object::AttachComponent(Component* c) {
  c->object_ = this;
  scene_->RegisterBehaviour(c);
  c->UpdateLifecycle();
}

// --- destruction ---

void Object::MarkDestroying() {
  destroying_ = true;
  for (auto& c : components_) c->destroying_ = true;
  for (auto& ch : children_) ch->MarkDestroying();
}

void Object::NotifyDestroy() {
  destroying_ = true;
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->NotifyDestroy();
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->NotifyDestroy();
}

void Object::Destroy(Object* obj) {
  if (!obj || obj->destroying_) return;
  obj->MarkDestroying();
  obj->scene_->destroyObjects_.push_back(obj);
}

void Object::DestroyImmediate(Object* obj) {
  if (!obj) return;
  Handle<Object> h(obj);
  obj->NotifyDestroy();
  if (Object* still = h.Get()) still->DetachFromParent();  // the unique_ptr dies here
}

void Object::Destroy(Component* component) {
  if (!component || component->destroying_) return;
  component->destroying_ = true;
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
      auto owned = std::move(*it);
      list.erase(it);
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
  // Remap first, attach next, wake last: Awake and OnEnable see a finished tree.
  copy->ForEachDescendant([&](Object* o) {
    for (auto& c : o->components_) c->RemapReferences(map);
  });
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

Vec2 Object::RectSize() const {
  const Vec2 parentSize = parent_ ? parent_->RectSize() : Vec2{};
  return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Vec2 Object::RectMin() const { return (pivot_ * RectSize()) * -1.0f; }

Vec2 Object::AnchorReference() const {
  if (!parent_) return {};
  const Vec2 ps = parent_->RectSize();
  const Vec2 pmin = (parent_->pivot_ * ps) * -1.0f;
  return pmin + ps * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

Vec3 Object::LocalPosition() const {
  const Vec2 p = AnchorReference() + anchoredPosition_;
  return {p.x, p.y, z_};
}

void Object::SetLocalPosition(Vec3 p) {
  anchoredPosition_ = Vec2{p.x, p.y} - AnchorReference();
  z_ = p.z;
}

void Object::StretchToParent() {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  sizeDelta_ = {};
  anchoredPosition_ = {};
}

Affine Object::LocalMatrix() const { return Affine::TRS(LocalPosition(), localRotation_, localScale_); }

Affine Object::LocalToWorld() const {
  return parent_ ? parent_->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

Vec3 Object::WorldPosition() const { return parent_ ? parent_->LocalToWorld().Apply(LocalPosition()) : LocalPosition(); }

void Object::SetWorldPosition(Vec3 p) { SetLocalPosition(parent_ ? parent_->WorldToLocal().Apply(p) : p); }

float Object::WorldRotation() const { return parent_ ? parent_->WorldRotation() + localRotation_ : localRotation_; }

void Object::SetWorldRotation(float degrees) {
  localRotation_ = degrees - (parent_ ? parent_->WorldRotation() : 0.0f);
}

Vec3 Object::LossyScale() const {
  if (!parent_) return localScale_;
  const Vec3 p = parent_->LossyScale();
  return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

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
  const Affine m = LocalToWorld();
  if (m.Determinant() == 0) return false;
  const Vec3 local = m.Inverse().Apply({world.x, world.y, 0});
  const Vec2 mn = RectMin();
  const Vec2 sz = RectSize();
  return local.x >= mn.x && local.x <= mn.x + sz.x && local.y >= mn.y && local.y <= mn.y + sz.y;
}

}  // namespace Engine
