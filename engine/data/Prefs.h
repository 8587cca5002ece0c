#pragma once
// The game's saved settings and progress: typed key-value pairs, read from memory and written
// to the current backend only on Flush, so a crash loses at most the changes since the last save.
//
// Get of a missing key, or of a key stored under another type, returns the given default.
// Without a backend in use (before Use, after Close) Prefs still works in memory; nothing
// persists and Flush returns false.
//
// A store that cannot take writes (read-only, full, locked by another program) never loses
// what is in memory: the changes stay pending, the problem is logged once, and later flushes
// try again until one goes through. A store that could not even be read at the start is read
// as soon as it can be, under the changes made meanwhile.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/PrefsBackend.h"

namespace Engine {

class Prefs {
public:
  // Makes `backend` the current store and loads all its entries, replacing what was in memory.
  // A previous backend is dropped without flushing. A null backend means memory only.
  static void Use(std::unique_ptr<PrefsBackend> backend);
  // Drops the current store and every value in memory WITHOUT flushing, as a killed process would.
  static void Close();
  static bool InUse();

  static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0);
  static void SetInt(const std::string& key, std::int32_t value);
  static float GetFloat(const std::string& key, float defaultValue = 0.f);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);

  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  // True when there are changes that Flush has not written yet.
  static bool HasPendingChanges();
  // Writes the pending changes in one transaction; true once they are all written (or when
  // nothing was pending). On failure they stay pending for the next try.
  static bool Flush();
  // The flush at the end of a frame: nothing at all when nothing is pending; after a failure,
  // tried again only once kRetrySeconds have passed since (`now` is any steady clock in seconds),
  // so a store that keeps failing does not cost every frame its wait.
  static bool FlushWhenDue(double now);
  static constexpr double kRetrySeconds = 1.0;

  // Whether changes reach the store: false without a store, while it can only be read, from a
  // failed flush until one succeeds, and while the keeper's last outcome is a failure.
  static bool KeepsChanges();
  // The store's file may be kept by one more layer past the backend (the browser keeps the page's
  // files in IndexedDB). Its outcome after each read or write-through of the file: while the
  // last one failed, what the backend takes is not kept, and KeepsChanges says so. It outlasts
  // Use and Close: the layer belongs to the page, not to a backend.
  static void KeeperOutcome(bool kept, const std::string& problem = "");
  static bool KeeperKeeps();
  // The problem of the last failure (empty when none has been), kept after a success for the dump.
  static const std::string& KeeperLastProblem();
  static void ResetKeeper();  // a layer that has not failed yet

  // Transactions written to the store since it was put in use.
  static std::int64_t WriteCount();

  // Every entry in memory, sorted by key.
  static std::vector<std::pair<std::string, PrefValue>> All();

private:
  template <typename T>
  static void Set(const std::string& key, const T& value);
};

}  // namespace Engine
