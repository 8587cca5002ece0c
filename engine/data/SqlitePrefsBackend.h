#pragma once
// Prefs kept in one SQLite file (WAL journal, one transaction per flush).
//
// Only a file that is not a store of ours (not a database, failing its integrity check, another
// schema) is moved aside, to "<file>.damaged-<n>", never deleted, with an error logged; a fresh
// store then takes its place. Nothing is renamed or deleted because a write fails: a store that
// is read-only, on a full disk or held locked by another program is read as far as it can be and
// played from, and each later flush tries to open it for writing again. No call waits more than
// a few milliseconds for another program's lock. The parent directory must exist.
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
  bool Loaded() const override { return loaded_; }
  bool Flush(const PrefChanges& changes) override;
  bool Writable() const override { return db_ != nullptr && !lastFlushFailed_; }
  std::string Problem() const override { return problem_; }

  // Whether the store is open for writing.
  bool IsOpen() const { return db_ != nullptr; }
  const std::string& Path() const { return path_; }
  // Where the most recent damaged file was moved; empty if none was.
  const std::string& SetAsidePath() const { return setAsidePath_; }

private:
  enum class OpenResult { Ok, Damaged, Unavailable };

  // Opens for writing; failing that, sets a damaged file aside or reads what can be read.
  void Open(bool logProblems);
  // After a damaged file was found: sets it aside and starts afresh, or gives up.
  void Recover(std::string reason);
  OpenResult TryOpen(std::string& reason);
  // Every entry, read through a read-only connection of its own; false if none could be had.
  bool ReadOnly(PrefEntries& entries, std::string& reason);
  bool ReadRows(sqlite3* db, PrefEntries& entries, std::string& reason) const;
  // Read-only; sets `empty` when the database has no tables at all yet.
  OpenResult CheckSchema(sqlite3* db, std::string& reason, bool& empty) const;
  OpenResult Classify(sqlite3* db, int code, std::string& reason) const;
  bool SetAside();
  void CloseDb();

  std::string path_;
  std::string setAsidePath_;
  std::string problem_;
  sqlite3* db_ = nullptr;
  PrefEntries readOnlyEntries_;  // read at the start when the store could not be opened for writing
  bool haveReadOnly_ = false;
  bool loaded_ = false;          // Load has read the store (or there was nothing to read)
  bool readEntries_ = false;     // something was read from this file: it is never set aside then
  bool lastFlushFailed_ = false;
  mutable int lastCode_ = 0;     // the SQLite result behind the last failure
};

}  // namespace Engine
