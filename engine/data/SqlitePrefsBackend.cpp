#include "engine/data/SqlitePrefsBackend.h"

#include <sqlite3.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace Engine {
namespace {
namespace fs = std::filesystem;

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

Statement Prepare(sqlite3* db, const char* sql, int& rc) {
  sqlite3_stmt* raw = nullptr;
  rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  return Statement(raw, &sqlite3_finalize);
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

std::string ColumnText(sqlite3_stmt* st, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
  const int bytes = sqlite3_column_bytes(st, column);
  return text && bytes > 0 ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

int BindText(sqlite3_stmt* st, int index, const std::string& text) {
  // The bound strings outlive each step, so SQLite need not copy them.
  return sqlite3_bind_text64(st, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Runs a statement that returns no rows: SQLITE_OK when it completed, else the error.
int StepDone(sqlite3_stmt* st) {
  const int rc = sqlite3_step(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool Occupied(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// The value type stored in the `type` column.
constexpr std::int64_t kTypeInt = 0;
constexpr std::int64_t kTypeFloat = 1;
constexpr std::int64_t kTypeString = 2;

// Adds one stored row to `entries`; false if the row does not hold a value of ours. Each
// column's type is read before its value: reading converts, and the type is then undefined.
bool ReadRow(sqlite3_stmt* row, PrefEntries& entries) {
  if (sqlite3_column_type(row, 0) != SQLITE_TEXT || sqlite3_column_type(row, 1) != SQLITE_INTEGER)
    return false;
  std::string key = ColumnText(row, 0);
  const std::int64_t type = sqlite3_column_int64(row, 1);
  if (type == kTypeInt) {
    if (sqlite3_column_type(row, 2) != SQLITE_INTEGER) return false;
    const std::int64_t v = sqlite3_column_int64(row, 2);
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
      return false;
    entries[std::move(key)] = static_cast<std::int32_t>(v);
    return true;
  }
  if (type == kTypeFloat) {
    const int columnType = sqlite3_column_type(row, 3);
    double v = 0;
    if (columnType == SQLITE_NULL) {
      // SQLite stores a NaN as NULL; nothing else of ours writes NULL here.
      v = std::numeric_limits<double>::quiet_NaN();
    } else if (columnType == SQLITE_FLOAT || columnType == SQLITE_INTEGER) {
      v = sqlite3_column_double(row, 3);
    } else {
      return false;
    }
    if (std::isfinite(v) && std::fabs(v) > FLT_MAX) return false;
    entries[std::move(key)] = static_cast<float>(v);
    return true;
  }
  if (type == kTypeString) {
    if (sqlite3_column_type(row, 4) != SQLITE_TEXT) return false;
    entries[std::move(key)] = ColumnText(row, 4);
    return true;
  }
  return false;
}

constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
    "ivalue INTEGER, fvalue REAL, svalue TEXT)";
// The layout CheckSchema expects: column name and declared type, key first.
constexpr const char* kColumns[][2] = {
    {"key", "TEXT"}, {"type", "INTEGER"}, {"ivalue", "INTEGER"}, {"fvalue", "REAL"}, {"svalue", "TEXT"}};
constexpr int kColumnCount = 5;

// How long a flush or an open waits for another program's lock before it gives up (and the
// changes wait for a later flush): a frame must not freeze while someone else writes.
constexpr int kBusyWaitMs = 4;

// "file:" URI of a path, for the read-only ways of opening: every byte outside the unreserved
// set is percent-encoded, so no name can add URI parameters of its own.
std::string FileUri(const std::string& path, const char* parameters) {
  static const char* kHex = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char ch : path) {
    const bool plain = (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    if (plain || ch == '/' || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
      uri += static_cast<char>(ch);
    } else {
      uri += '%';
      uri += kHex[ch >> 4];
      uri += kHex[ch & 15];
    }
  }
  return uri + "?" + parameters;
}

bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// Side files that belong to the database and must move with it; a stale WAL left behind would
// otherwise be replayed into the fresh store.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};
}  // namespace

SqlitePrefsBackend::SqlitePrefsBackend(std::string path) : path_(std::move(path)) { Open(true); }

SqlitePrefsBackend::~SqlitePrefsBackend() { CloseDb(); }

void SqlitePrefsBackend::CloseDb() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

SqlitePrefsBackend::OpenResult SqlitePrefsBackend::Classify(sqlite3* db, int code, std::string& reason) const {
  reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  lastCode_ = code;
  switch (code & 0xff) {
    // Only a file that is plainly not a store of ours is damaged. Everything else (locked, full,
    // read-only, unreadable for now, a folder in the way) is a condition that may pass: the file
    // stays exactly as it is.
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
      return OpenResult::Damaged;
    default:
      return OpenResult::Unavailable;
  }
}

SqlitePrefsBackend::OpenResult SqlitePrefsBackend::TryOpen(std::string& reason) {
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return Classify(db_, rc, reason);
  sqlite3_busy_timeout(db_, kBusyWaitMs);

  // Read-only checks first, so that nothing is written into a file we may set aside.
  Statement check = Prepare(db_, "PRAGMA integrity_check", rc);
  if (rc != SQLITE_OK) return Classify(db_, rc, reason);
  rc = sqlite3_step(check.get());
  if (rc != SQLITE_ROW) return Classify(db_, rc, reason);
  const std::string verdict = ColumnText(check.get(), 0);
  if (verdict != "ok") {
    reason = "integrity check failed: " + verdict;
    return OpenResult::Damaged;
  }
  check.reset();

  bool empty = false;
  const OpenResult schema = CheckSchema(db_, reason, empty);
  if (schema != OpenResult::Ok) return schema;
  if (sqlite3_db_readonly(db_, "main") != 0) {
    reason = "the file is read-only";
    return OpenResult::Unavailable;
  }

  Statement wal = Prepare(db_, "PRAGMA journal_mode=WAL", rc);
  if (rc != SQLITE_OK) return Classify(db_, rc, reason);
  rc = sqlite3_step(wal.get());
  if (rc != SQLITE_ROW) return Classify(db_, rc, reason);
  const std::string mode = ColumnText(wal.get(), 0);
  wal.reset();
  if (mode != "wal") Log::Info("Prefs store '" + path_ + "': journal mode is " + mode + ", not WAL");
  // With WAL, NORMAL loses nothing when the process dies; only a power cut may drop the last flush.
  Exec(db_, "PRAGMA synchronous=NORMAL");

  if (empty) {
    rc = Exec(db_, kCreateTable);
    if (rc != SQLITE_OK) return Classify(db_, rc, reason);
  }
  return OpenResult::Ok;
}

SqlitePrefsBackend::OpenResult SqlitePrefsBackend::CheckSchema(sqlite3* db, std::string& reason, bool& empty) const {
  int rc = SQLITE_OK;
  Statement info = Prepare(db, "PRAGMA table_info(prefs)", rc);
  if (rc != SQLITE_OK) return Classify(db, rc, reason);
  int columns = 0;
  bool matches = true;
  while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
    // Rows are: cid, name, type, notnull, dflt_value, pk.
    const bool isKey = sqlite3_column_int(info.get(), 5) == 1;
    if (columns >= kColumnCount || ColumnText(info.get(), 1) != kColumns[columns][0] ||
        ColumnText(info.get(), 2) != kColumns[columns][1] || isKey != (columns == 0))
      matches = false;
    ++columns;
  }
  if (rc != SQLITE_DONE) return Classify(db, rc, reason);
  info.reset();

  if (columns == 0) {
    // No prefs table: an empty database will get one; a database holding anything else is not ours.
    Statement count = Prepare(db, "SELECT COUNT(*) FROM sqlite_master", rc);
    if (rc != SQLITE_OK) return Classify(db, rc, reason);
    rc = sqlite3_step(count.get());
    if (rc != SQLITE_ROW) return Classify(db, rc, reason);
    if (sqlite3_column_int64(count.get(), 0) != 0) {
      reason = "the database holds no prefs table";
      return OpenResult::Damaged;
    }
    empty = true;
    return OpenResult::Ok;
  }
  if (!matches || columns != kColumnCount) {
    reason = "the prefs table has an unexpected layout";
    return OpenResult::Damaged;
  }
  return OpenResult::Ok;
}

void SqlitePrefsBackend::Open(bool logProblems) {
  std::string reason;
  lastCode_ = SQLITE_OK;
  const OpenResult result = TryOpen(reason);
  if (result == OpenResult::Ok) return;
  CloseDb();
  if (result == OpenResult::Damaged && !readEntries_) {
    Recover(reason);
    return;
  }
  problem_ = reason;
  // Not writable now. What can still be read is played from; writes wait for later flushes. A
  // store another program holds locked is not read behind its back.
  const int code = lastCode_ & 0xff;
  const bool locked = code == SQLITE_BUSY || code == SQLITE_LOCKED;
  if (!locked && IsRegularFile(path_) && ReadOnly(readOnlyEntries_, reason)) {
    haveReadOnly_ = true;
    if (logProblems)
      Log::Error("Prefs store '" + path_ + "' can be read but not written (" + problem_ +
                 "); changes cannot be kept yet and are tried again later");
    return;
  }
  if (logProblems)
    Log::Error("Prefs store '" + path_ + "' cannot be opened (" + problem_ +
               "); changes cannot be kept yet and are tried again later");
}

bool SqlitePrefsBackend::ReadOnly(PrefEntries& entries, std::string& reason) {
  // A read-only folder or file system cannot hold the WAL index, and a full disk cannot grow it:
  // then the file is read as it lies (immutable), which is all a store that takes no writes needs.
  for (const char* parameters : {"mode=ro", "immutable=1"}) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(FileUri(path_, parameters).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db, kBusyWaitMs);
      bool empty = false;
      std::string why;
      if (CheckSchema(db, why, empty) == OpenResult::Ok) {
        PrefEntries read;
        if (empty || ReadRows(db, read, why)) {
          sqlite3_close(db);
          entries = std::move(read);
          return true;
        }
      }
      if (!why.empty()) reason += "; read-only: " + why;
    }
    sqlite3_close(db);
  }
  return false;
}

void SqlitePrefsBackend::Recover(std::string reason) {
  CloseDb();
  if (!SetAside()) {
    problem_ = reason;
    Log::Error("Prefs store '" + path_ + "' is unusable (" + reason +
               ") and could not be moved aside; settings will not be saved");
    return;
  }
  Log::Error("Prefs store '" + path_ + "' is unusable (" + reason + "); moved to '" + setAsidePath_ +
             "', starting a fresh store");
  if (TryOpen(reason) != OpenResult::Ok) {
    CloseDb();
    problem_ = reason;
    Log::Error("Prefs store '" + path_ + "': a fresh store could not be created (" + reason +
               "); changes cannot be kept yet and are tried again later");
    return;
  }
  loaded_ = true;  // a fresh store: nothing in it to read
}

bool SqlitePrefsBackend::SetAside() {
  for (int n = 1; n <= 9999; ++n) {
    const std::string target = path_ + ".damaged-" + std::to_string(n);
    bool taken = Occupied(target);
    for (const char* side : kSideFiles) taken = taken || Occupied(target + side);
    if (taken) continue;

    std::error_code ec;
    fs::rename(path_, target, ec);
    if (ec) {
      Log::Error("Prefs store '" + path_ + "': cannot move it to '" + target + "': " + ec.message());
      return false;
    }
    setAsidePath_ = target;
    for (const char* side : kSideFiles) {
      if (!Occupied(path_ + side)) continue;
      fs::rename(path_ + side, target + side, ec);
      if (ec) {
        Log::Error("Prefs store '" + path_ + "': cannot move '" + path_ + side + "' aside: " + ec.message());
        return false;
      }
    }
    return true;
  }
  Log::Error("Prefs store '" + path_ + "': too many damaged copies already set aside");
  return false;
}

bool SqlitePrefsBackend::ReadRows(sqlite3* db, PrefEntries& entries, std::string& reason) const {
  int rc = SQLITE_OK;
  Statement select = Prepare(db, "SELECT key, type, ivalue, fvalue, svalue FROM prefs", rc);
  int skipped = 0;
  if (rc == SQLITE_OK)
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW)
      if (!ReadRow(select.get(), entries)) ++skipped;
  if (rc != SQLITE_DONE) {
    reason = sqlite3_errmsg(db);
    lastCode_ = rc;
    return false;
  }
  if (skipped > 0)
    Log::Error("Prefs store '" + path_ + "': skipped " + std::to_string(skipped) + " unreadable entries");
  return true;
}

PrefEntries SqlitePrefsBackend::Load() {
  if (!db_ && !haveReadOnly_ && !loaded_) {
    // Nothing could be read at the start (held locked, or nothing there to open): try again.
    Open(false);
    if (db_ || haveReadOnly_) Log::Info("Prefs store '" + path_ + "' is open now");
  }
  PrefEntries entries;
  if (haveReadOnly_) {
    haveReadOnly_ = false;
    entries = std::move(readOnlyEntries_);
    readOnlyEntries_.clear();
  } else if (db_) {
    std::string reason;
    if (!ReadRows(db_, entries, reason)) {
      std::string why;
      if (Classify(db_, lastCode_, why) == OpenResult::Damaged && !readEntries_ && entries.empty()) {
        // It passed its check on opening but cannot be read now: damaged all the same.
        Recover(why);
        return {};
      }
      problem_ = reason;
      Log::Error("Prefs store '" + path_ + "' cannot be read now (" + reason + ")");
      readEntries_ = readEntries_ || !entries.empty();
      return entries;
    }
  } else {
    return entries;
  }
  loaded_ = true;
  readEntries_ = readEntries_ || !entries.empty();
  return entries;
}

bool SqlitePrefsBackend::Flush(const PrefChanges& changes) {
  if (!db_) {
    // Read-only, full or not there when last tried: open for writing again first. A file found
    // damaged now is set aside only if nothing was ever read from it (nothing of it is in memory).
    std::string reason;
    const OpenResult result = TryOpen(reason);
    if (result == OpenResult::Damaged && !readEntries_) {
      Recover(reason);
    } else if (result != OpenResult::Ok) {
      CloseDb();
      problem_ = reason;
    }
    if (!db_) {
      lastFlushFailed_ = true;
      return false;
    }
  }
  int rc = Exec(db_, "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK && changes.deleteAll) rc = Exec(db_, "DELETE FROM prefs");

  if (rc == SQLITE_OK && !changes.deletions.empty()) {
    Statement del = Prepare(db_, "DELETE FROM prefs WHERE key = ?1", rc);
    for (auto it = changes.deletions.begin(); rc == SQLITE_OK && it != changes.deletions.end(); ++it) {
      rc = BindText(del.get(), 1, *it);
      if (rc == SQLITE_OK) rc = StepDone(del.get());
      sqlite3_reset(del.get());
    }
  }

  if (rc == SQLITE_OK && !changes.upserts.empty()) {
    Statement put = Prepare(
        db_, "INSERT OR REPLACE INTO prefs(key, type, ivalue, fvalue, svalue) VALUES(?1, ?2, ?3, ?4, ?5)",
        rc);
    for (auto it = changes.upserts.begin(); rc == SQLITE_OK && it != changes.upserts.end(); ++it) {
      sqlite3_stmt* st = put.get();
      sqlite3_clear_bindings(st);  // the two value columns not used stay NULL
      rc = BindText(st, 1, it->first);
      const PrefValue& value = it->second;
      if (const auto* i = std::get_if<std::int32_t>(&value)) {
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(st, 2, kTypeInt);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(st, 3, *i);
      } else if (const auto* f = std::get_if<float>(&value)) {
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(st, 2, kTypeFloat);
        if (rc == SQLITE_OK) rc = sqlite3_bind_double(st, 4, static_cast<double>(*f));
      } else {
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(st, 2, kTypeString);
        if (rc == SQLITE_OK) rc = BindText(st, 5, std::get<std::string>(value));
      }
      if (rc == SQLITE_OK) rc = StepDone(st);
      sqlite3_reset(st);
    }
  }

  if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
  if (rc == SQLITE_OK) {
    lastFlushFailed_ = false;
    problem_.clear();
    return true;
  }
  // Nothing is written and nothing is moved: the caller keeps the changes for a later try.
  problem_ = sqlite3_errmsg(db_);
  if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
  lastFlushFailed_ = true;
  // A lock or a full disk may pass on this connection; anything else (the file made read-only,
  // an I/O error) is met with a fresh connection at the next try.
  const int code = rc & 0xff;
  if (code != SQLITE_BUSY && code != SQLITE_LOCKED && code != SQLITE_FULL) CloseDb();
  return false;
}

}  // namespace Engine
