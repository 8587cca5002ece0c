/*
 * Gives each entity a slot in one process-wide table and takes it back on destruction, so that a
 * handle can be checked by index and generation. Entity's constructor calls Add and its destructor
 * Remove; freed slots are reused last-freed first.
 */
#include "engine/core/Handle.h"

namespace Engine {

std::vector<Registry::Slot>& Registry::Slots() {
  static std::vector<Slot> slots(1);  // slot 0 is never used, so a zero handle is always empty
  return slots;
}

std::vector<std::uint32_t>& Registry::FreeList() {
  static std::vector<std::uint32_t> free;
  return free;
}

void Registry::Add(Entity* e) {
  auto& slots = Slots();
  auto& free = FreeList();
  std::uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots.size());
    slots.push_back({});
  }
  slots[index].entity = e;
  e->index_ = index;
  e->generation_ = slots[index].generation;
}

void Registry::Remove(Entity* e) {
  auto& slots = Slots();
  if (e->index_ == 0 || e->index_ >= slots.size()) return;
  Slot& slot = slots[e->index_];
  if (slot.entity != e) return;
  slot.entity = nullptr;
  // A handle made at generation 1 no longer matches once the slot moves to 2, even after reuse.
  if (++slot.generation == 0) slot.generation = 1;  // generation 0 means "null handle"
  FreeList().push_back(e->index_);
  e->index_ = 0;
}

std::size_t Registry::LiveCount() {
  std::size_t n = 0;
  for (const auto& s : Slots()) n += s.entity ? 1 : 0;
  return n;
}

}  // namespace Engine
