#pragma once
// Handles: an index into the engine's entity table plus the generation of the slot. A destroyed
// object or component frees its slot and bumps the generation, so every handle to it reads as empty.
#include <cassert>
#include <cstddef>
#include <type_traits>
#include <cstdint>
#include <vector>

namespace Engine {

class Entity;

class Registry {
public:
  static Entity* Resolve(std::uint32_t index, std::uint32_t generation) {
    auto& s = Slots();
    if (index >= s.size()) return nullptr;
    const Slot& slot = s[index];
    return slot.generation == generation ? slot.entity : nullptr;
  }
  static std::size_t LiveCount();

private:
  friend class Entity;
  struct Slot {
    Entity* entity = nullptr;
    std::uint32_t generation = 1;
  };
  static std::vector<Slot>& Slots();
  static std::vector<std::uint32_t>& FreeList();
  static void Add(Entity* e);
  static void Remove(Entity* e);
};

// Base of everything a handle can point to (objects and components).
class Entity {
public:
  Entity() { Registry::Add(this); }
  Entity(const Entity&) : Entity() {}  // a copy is a new entity with its own slot
  Entity& operator=(const Entity&) { return *this; }
  virtual ~Entity() { Registry::Remove(this); }
  std::uint32_t HandleIndex() const { return index_; }
  std::uint32_t HandleGeneration() const { return generation_; }

private:
  friend class Registry;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

template <typename T>
class Handle {
public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* p) {  // NOLINT: implicit on purpose, a pointer becomes a handle wherever one is kept
    if (p) {
      const Entity* e = p;
      index_ = e->HandleIndex();
      generation_ = e->HandleGeneration();
    }
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}

  T* Get() const {
    if (generation_ == 0) return nullptr;
    return static_cast<T*>(Registry::Resolve(index_, generation_));
  }
  T* operator->() const {
    T* p = Get();
    assert(p && "Handle dereferenced after its target was destroyed: check it first");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsNull() const { return generation_ == 0; }
  void Reset() { index_ = generation_ = 0; }
  bool operator==(const Handle& o) const { return index_ == o.index_ && generation_ == o.generation_; }
  bool operator!=(const Handle& o) const { return !(*this == o); }
  std::uint32_t Index() const { return index_; }
  std::uint32_t Generation() const { return generation_; }

private:
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace Engine
