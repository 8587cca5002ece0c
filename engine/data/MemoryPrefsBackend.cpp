#include "engine/data/MemoryPrefsBackend.h"

#include <utility>

namespace Engine {

MemoryPrefsBackend::MemoryPrefsBackend() : disk_(std::make_shared<PrefEntries>()) {}

MemoryPrefsBackend::MemoryPrefsBackend(std::shared_ptr<PrefEntries> disk)
    : disk_(disk ? std::move(disk) : std::make_shared<PrefEntries>()) {}

PrefEntries MemoryPrefsBackend::Load() {
  if (failLoads_) return {};
  return *disk_;
}

std::string MemoryPrefsBackend::Problem() const {
  if (failLoads_) return "the store cannot be read (simulated)";
  return lastFailed_ || failFlushes_ ? "the store refuses writes (simulated)" : std::string();
}

bool MemoryPrefsBackend::Flush(const PrefChanges& changes) {
  lastChanges_ = changes;
  lastFailed_ = failFlushes_;
  if (failFlushes_) return false;
  // Build the result aside and swap it in, so that a flush is all or nothing here too.
  PrefEntries next = changes.deleteAll ? PrefEntries{} : *disk_;
  for (const auto& key : changes.deletions) next.erase(key);
  for (const auto& [key, value] : changes.upserts) next[key] = value;
  disk_->swap(next);
  ++flushCount_;
  return true;
}

}  // namespace Engine
