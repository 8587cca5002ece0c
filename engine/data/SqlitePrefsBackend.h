#pragma once
// Prefs kept in one SQLite file (WAL journal, one transaction per flush).
//
// A file that cannot serve as the store (not a database, failing its integrity check, another
// schema, unopenable or read-only) is moved aside to "<file>.damaged-<n>", never deleted, with an
// error logged, and a fresh store is created in its place. The parent directory must exist.
// If no store can be had at all, Load returns nothing and Flush fails; the game keeps running.
#include <string>

#include "engine/data/PrefsBackend.h"

struct sqlite3;

namespace Engine {

class SqlitePrefsBackend : public PrefsBackend {
public:
  explicit SqlitePrefsBackend(std::string path);
  ~SqlitePrefsBackend() override;
  SqlitePrefsBackend(const SqlitePrefsBackend&) = delete;
  SqlitePrefsBackend& operator=(const SqlitePrefsBackend&) = delete;

  PrefEntries Load() override;
  bool Flush(const PrefChanges& changes) override;

  // Whether a usable store is open.
  bool IsOpen() const { return db_ != nullptr; }
  const std::string& Path() const { return path_; }
  // Where the most recent damaged file was moved; empty if none was.
  const std::string& SetAsidePath() const { return setAsidePath_; }

private:
  enum class OpenResult { Ok, Damaged, Unavailable };

  void OpenOrRecover();
  // After a failed open or read: sets a damaged file aside and starts afresh, or gives up.
  void Recover(OpenResult result, std::string reason);
  OpenResult TryOpen(std::string& reason);
  // Read-only; sets `empty` when the database has no tables at all yet.
  OpenResult CheckSchema(std::string& reason, bool& empty);
  OpenResult Classify(int code, std::string& reason) const;
  bool SetAside();
  void CloseDb();

  std::string path_;
  std::string setAsidePath_;
  sqlite3* db_ = nullptr;
};

}  // namespace Engine
