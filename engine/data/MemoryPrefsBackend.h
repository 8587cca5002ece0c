#pragma once
// A backend that keeps its entries in memory, for tests. The stored entries live in a shared
// "disk" that outlives the backend, so a test can close Prefs (as if the process died), open a
// new backend on the same disk and see exactly what had been flushed.
#include <memory>
#include <string>

#include "engine/data/PrefsBackend.h"

namespace Engine {

class MemoryPrefsBackend : public PrefsBackend {
public:
  // A backend with a disk of its own.
  MemoryPrefsBackend();
  // A backend over an existing disk (a null disk is replaced by an empty one).
  explicit MemoryPrefsBackend(std::shared_ptr<PrefEntries> disk);

  PrefEntries Load() override;
  bool Loaded() const override { return !failLoads_; }
  bool Flush(const PrefChanges& changes) override;
  bool Writable() const override { return !failFlushes_ && !lastFailed_ && !failLoads_; }
  std::string Problem() const override;

  // What has been flushed so far.
  const PrefEntries& Stored() const { return *disk_; }
  std::shared_ptr<PrefEntries> Disk() const { return disk_; }
  // Successful flushes so far.
  int FlushCount() const { return flushCount_; }
  // The changes handed to the last Flush call, successful or not.
  const PrefChanges& LastChanges() const { return lastChanges_; }
  // While set, every Flush fails and writes nothing, like a full or locked disk.
  void SetFailFlushes(bool fail) { failFlushes_ = fail; }
  // While set, Load reads nothing and says so, like a store another program holds locked.
  void SetFailLoads(bool fail) { failLoads_ = fail; }

private:
  std::shared_ptr<PrefEntries> disk_;
  PrefChanges lastChanges_;
  SpareEntries spare_;
  int flushCount_ = 0;
  bool failFlushes_ = false;
  bool failLoads_ = false;
  bool lastFailed_ = false;
};

}  // namespace Engine
