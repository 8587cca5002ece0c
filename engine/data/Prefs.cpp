#include "engine/data/Prefs.h"

#include "engine/core/Log.h"

namespace Engine {
namespace {
struct State {
  std::unique_ptr<PrefsBackend> backend;
  PrefEntries values;
  PrefChanges pending;
  bool warnedNoBackend = false;
  bool loaded = true;    // the store has been read (see PrefsBackend::Loaded)
  bool failing = false;  // from a failed flush (or a store that cannot take writes) to a good one
  double retryAt = 0;
  std::int64_t writes = 0;
  // Entries of flushed changes, kept for the next ones: saving the same keys again and again (the
  // game after every move) reuses their nodes and string storage instead of allocating anew.
  SpareEntries spareNodes;
};

State& S() {
  static State state;
  return state;
}

struct Keeper {
  bool keeps = true;
  std::string lastProblem;
};

Keeper& K() {
  static Keeper keeper;
  return keeper;
}

// Said once per stretch without a backend, not on every write.
void WarnIfNoBackend(const char* what) {
  State& s = S();
  if (s.backend || s.warnedNoBackend) return;
  s.warnedNoBackend = true;
  Log::Error(std::string("Prefs: ") + what + " with no store in use; values are kept in memory only");
}

// Reads a store that could not be read at the start; the changes made since stay on top.
bool EnsureLoaded(State& s) {
  if (s.loaded) return true;
  PrefEntries stored = s.backend->Load();
  if (!s.backend->Loaded()) return false;
  s.loaded = true;
  std::size_t added = 0;
  // With a stored as 1, b as 2 and c as 3, and a run that set a to 5 and deleted b, just c is
  // added. After a delete-all nothing stored comes back.
  if (!s.pending.deleteAll)
    for (auto& [key, value] : stored)
      if (!s.pending.upserts.count(key) && !s.pending.deletions.count(key)) added += s.values.emplace(key, std::move(value)).second ? 1 : 0;
  Log::Info("Prefs: the store could be read now; " + std::to_string(added) + " stored entries loaded under this run's changes");
  return true;
}

// Empties the pending changes, keeping their entries for reuse.
void ClearPending(State& s) {
  while (!s.pending.upserts.empty()) s.spareNodes.push_back(s.pending.upserts.extract(s.pending.upserts.begin()));
  s.pending.deletions.clear();
  s.pending.deleteAll = false;
}

template <typename T>
T GetAs(const std::string& key, const T& defaultValue) {
  const auto& values = S().values;
  const auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  // No conversion between types: an int read through GetFloat gives the default.
  const T* v = std::get_if<T>(&it->second);
  return v ? *v : defaultValue;
}
}  // namespace

void Prefs::Use(std::unique_ptr<PrefsBackend> backend) {
  State& s = S();
  // Drops unflushed changes of the previous backend, so flush before switching.
  s = State{};
  s.backend = std::move(backend);
  if (!s.backend) return;
  s.values = s.backend->Load();
  s.loaded = s.backend->Loaded();
  // The backend has said why (once); the first failed flush then adds no second line.
  s.failing = !s.loaded || !s.backend->Writable();
}

void Prefs::Close() { S() = State{}; }

bool Prefs::InUse() { return S().backend != nullptr; }

std::int32_t Prefs::GetInt(const std::string& key, std::int32_t defaultValue) {
  return GetAs<std::int32_t>(key, defaultValue);
}
float Prefs::GetFloat(const std::string& key, float defaultValue) { return GetAs<float>(key, defaultValue); }
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  return GetAs<std::string>(key, defaultValue);
}

void Prefs::SetInt(const std::string& key, std::int32_t value) { Set(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { Set(key, value); }
void Prefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }

template <typename T>
void Prefs::Set(const std::string& key, const T& value) {
  WarnIfNoBackend("write");
  State& s = S();
  s.pending.deletions.erase(key);
  PutEntry(s.pending.upserts, s.spareNodes, key, value);
  PutEntry(s.values, s.spareNodes, key, value);
}

bool Prefs::HasKey(const std::string& key) { return S().values.count(key) != 0; }

void Prefs::DeleteKey(const std::string& key) {
  State& s = S();
  // The deletion is recorded even for a key missing from values, since a store not yet read may
  // still hold it.
  s.values.erase(key);
  s.pending.upserts.erase(key);
  // After a pending delete-all the key is gone from the store anyway.
  if (!s.pending.deleteAll) s.pending.deletions.insert(key);
}

void Prefs::DeleteAll() {
  State& s = S();
  s.values.clear();
  // Earlier pending changes are pointless once everything goes; later writes are applied on top of
  // the wipe.
  s.pending = PrefChanges{};
  s.pending.deleteAll = true;
}

bool Prefs::HasPendingChanges() { return !S().pending.Empty(); }

bool Prefs::Flush() {
  State& s = S();
  if (!s.backend) {
    WarnIfNoBackend("flush");
    return false;
  }
  const bool loaded = EnsureLoaded(s);
  if (s.pending.Empty() && loaded) return true;
  if (!loaded || !s.backend->Flush(s.pending)) {
    if (!s.failing)
      Log::Error("Prefs: flush failed (" + s.backend->Problem() +
                 "); changes cannot be kept yet, they stay pending and are tried again");
    s.failing = true;
    return false;
  }
  if (s.failing) Log::Info("Prefs: the store takes changes again; everything pending is written");
  s.failing = false;
  ClearPending(s);
  ++s.writes;
  return true;
}

std::int64_t Prefs::WriteCount() { return S().writes; }

bool Prefs::FlushWhenDue(double now) {
  State& s = S();
  // Without a backend nothing is attempted, and the result tells whether the pending set is empty.
  if (!s.backend || (s.pending.Empty() && s.loaded)) return s.pending.Empty();
  if (s.failing && now < s.retryAt) return false;
  if (Flush()) return true;
  s.retryAt = now + kRetrySeconds;
  return false;
}

bool Prefs::KeepsChanges() {
  const State& s = S();
  return s.backend && !s.failing && s.backend->Writable() && K().keeps;
}

// Said at the first failure and when it keeps again, not at every write of a stretch.
void Prefs::KeeperOutcome(bool kept, const std::string& problem) {
  Keeper& k = K();
  if (!kept) {
    k.lastProblem = problem.empty() ? "no reason given" : problem;
    if (k.keeps) Log::Error("Prefs: the store's file is not kept (" + k.lastProblem + "); this run's changes may be lost");
  } else if (!k.keeps) {
    Log::Info("Prefs: the store's file is kept again");
  }
  k.keeps = kept;
}

bool Prefs::KeeperKeeps() { return K().keeps; }
const std::string& Prefs::KeeperLastProblem() { return K().lastProblem; }
void Prefs::ResetKeeper() { K() = Keeper{}; }

std::vector<std::pair<std::string, PrefValue>> Prefs::All() {
  const auto& values = S().values;
  // A copy, so later writes do not alter a list already handed out.
  return {values.begin(), values.end()};
}

}  // namespace Engine
