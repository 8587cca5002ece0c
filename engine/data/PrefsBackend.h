#pragma once
// Where Prefs keeps its entries between runs. Prefs loads everything once and later hands over
// only what changed, so a backend never sees half a save: one Flush is one transaction.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace Engine {

// A stored value: the three types a game can save.
using PrefValue = std::variant<std::int32_t, float, std::string>;
using PrefEntries = std::map<std::string, PrefValue>;

// What changed since the last successful flush. Applied in this order: clear everything if
// deleteAll, then remove `deletions`, then write `upserts`. A key is never in both sets.
struct PrefChanges {
  bool deleteAll = false;
  std::set<std::string> deletions;
  PrefEntries upserts;

  bool Empty() const { return !deleteAll && deletions.empty() && upserts.empty(); }
};

// Entries taken out of a map, kept to be filled again.
using SpareEntries = std::vector<PrefEntries::node_type>;

// Sets key to value in `entries`. A value of the type already held is assigned in place (a string
// reuses its storage), and a new entry takes a spare node when there is one.
template <typename T>
inline void PutEntry(PrefEntries& entries, SpareEntries& spare, const std::string& key, const T& value) {
  if (const auto it = entries.find(key); it != entries.end()) {
    it->second = value;
    return;
  }
  if (spare.empty()) {
    entries.emplace(key, value);
    return;
  }
  PrefEntries::node_type node = std::move(spare.back());
  spare.pop_back();
  node.key() = key;
  node.mapped() = value;
  entries.insert(std::move(node));
}

class PrefsBackend {
public:
  virtual ~PrefsBackend() = default;

  // Every stored entry. A backend that cannot read returns what it can (possibly nothing)
  // and logs why; it never throws.
  virtual PrefEntries Load() = 0;

  // False while the store has not been read at all (held locked by another program, or not
  // there to open): Prefs then loads again before each flush, so that changes made meanwhile
  // go over the stored entries instead of over a store it never saw.
  virtual bool Loaded() const { return true; }

  // Writes all of `changes` or none of them; false if nothing was written (Problem says why).
  // It must come back within a few milliseconds, even when another program holds the store.
  virtual bool Flush(const PrefChanges& changes) = 0;

  // Whether a flush can be expected to go through now: false while the store can only be read
  // (or not be opened), and after a failed flush until one succeeds.
  virtual bool Writable() const { return true; }

  // Why the store cannot be read or written, for the log; empty while all is well.
  virtual std::string Problem() const { return {}; }
};

}  // namespace Engine
