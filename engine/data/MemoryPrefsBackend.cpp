#include "engine/data/MemoryPrefsBackend.h"

#include <iterator>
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

namespace {
// Makes `to` equal to `from`, assigning into the entries both have and keeping the others for
// reuse, so that the same keys written again allocate nothing.
void AssignEntries(PrefEntries& to, const PrefEntries& from, SpareEntries& spare) {
  for (auto it = to.begin(); it != to.end();) {
    const auto next = std::next(it);
    if (!from.count(it->first)) spare.push_back(to.extract(it));
    it = next;
  }
  for (const auto& [key, value] : from) PutEntry(to, spare, key, value);
}
}  // namespace

bool MemoryPrefsBackend::Flush(const PrefChanges& changes) {
  lastChanges_.deleteAll = changes.deleteAll;
  lastChanges_.deletions = changes.deletions;
  AssignEntries(lastChanges_.upserts, changes.upserts, spare_);
  lastFailed_ = failFlushes_;
  if (failFlushes_) return false;
  // Applied in place: nothing below can fail halfway but running out of memory.
  if (changes.deleteAll) disk_->clear();
  for (const auto& key : changes.deletions) disk_->erase(key);
  for (const auto& [key, value] : changes.upserts) PutEntry(*disk_, spare_, key, value);
  ++flushCount_;
  return true;
}

}  // namespace Engine
