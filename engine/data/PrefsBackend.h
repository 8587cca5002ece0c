#pragma once
// Where Prefs keeps its entries between runs. Prefs loads everything once and later hands over
// only what changed, so a backend never sees half a save: one Flush is one transaction.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <variant>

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

class PrefsBackend {
public:
  virtual ~PrefsBackend() = default;

  // Every stored entry. A backend that cannot read returns what it can (possibly nothing)
  // and logs why; it never throws.
  virtual PrefEntries Load() = 0;

  // Writes all of `changes` or none of them. Returns false (and logs) if nothing was written.
  virtual bool Flush(const PrefChanges& changes) = 0;
};

}  // namespace Engine
