/*
 * Checks the static Prefs store: a value that is set can be read at once, joins the pending
 * changes, and reaches a backend only when Flush runs. Rules about pending changes and failures
 * are tested with MemoryPrefsBackend, whose entries the test can inspect, and rules about the file
 * with SqlitePrefsBackend on a real database. A restart is played by Close followed by Use with a
 * new backend on the same storage, so whatever was not flushed must be gone. Prefs is shared by
 * the whole process, so the fixture closes it around each test.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/MemoryPrefsBackend.h"
#include "engine/data/Prefs.h"
#include "engine/data/SqlitePrefsBackend.h"

namespace Engine {
namespace {
namespace fs = std::filesystem;

// Gives each test a closed store and a fresh directory of its own, so that neither values nor
// files carry over between tests.
class PrefsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Prefs is static, so a backend left in use by earlier code would still be there. The test
    // without a backend depends on this Close.
    Prefs::Close();
    std::string pattern = ::testing::TempDir() + "prefs-XXXXXX";
    // mkdtemp replaces the six X characters inside the buffer, so it needs the writable string,
    // and pattern holds the real directory name only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "prefs.db").string();
  }
  void TearDown() override {
    // The store is closed before its directory is removed, so no database file is still open when
    // it is deleted.
    Prefs::Close();
    // With an error_code, remove_all reports failure through it instead of throwing a filesystem
    // error, so a failed cleanup does not fail the test.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  void UseSqlite() { Prefs::Use(std::make_unique<SqlitePrefsBackend>(path_)); }
  // Runs SQL on the store file directly, as another program (or a damaged disk) would.
  void RunSql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    // The message is copied and the handle closed before rc is checked, because ASSERT_EQ returns
    // from the function on failure and would skip both. It leaves only this helper: the calling
    // test goes on.
    const std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text;
  }
  static void WriteBytes(const std::string& path, const std::string& bytes) {
    // Binary mode keeps the bytes exact, and opening this way truncates a file that already
    // exists.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  static std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty string, not an error.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir_;
  std::string path_;
};

TEST_F(PrefsTest, SetsAreVisibleAtOnceAndReachTheBackendOnlyOnFlush) {
  // The map is shared with the backend, so the test can look at the stored entries directly while
  // Prefs owns the backend.
  auto disk = std::make_shared<PrefEntries>();
  auto backend = std::make_unique<MemoryPrefsBackend>(disk);
  // Taken before the move, since backend is null afterwards. The pointer is good only while Prefs
  // holds that backend.
  const MemoryPrefsBackend* memory = backend.get();
  Prefs::Use(std::move(backend));

  Prefs::SetInt("best", 120);
  Prefs::SetString("name", "Ada");
  EXPECT_EQ(Prefs::GetInt("best"), 120);
  EXPECT_EQ(Prefs::GetString("name"), "Ada");
  EXPECT_TRUE(disk->empty());
  EXPECT_TRUE(Prefs::HasPendingChanges());

  ASSERT_TRUE(Prefs::Flush());
  EXPECT_FALSE(Prefs::HasPendingChanges());
  EXPECT_EQ(memory->FlushCount(), 1);
  EXPECT_EQ(*disk, (PrefEntries{{"best", std::int32_t{120}}, {"name", std::string("Ada")}}));

  // Nothing pending: the backend is not bothered again.
  ASSERT_TRUE(Prefs::Flush());
  EXPECT_EQ(memory->FlushCount(), 1);
}

TEST_F(PrefsTest, CloseDropsUnflushedWrites) {
  auto disk = std::make_shared<PrefEntries>();
  Prefs::Use(std::make_unique<MemoryPrefsBackend>(disk));
  Prefs::SetInt("level", 3);
  ASSERT_TRUE(Prefs::Flush());
  // At this point 3 is stored and 4 is only pending, so the two can be told apart after the
  // restart.
  Prefs::SetInt("level", 4);
  Prefs::SetInt("coins", 50);
  Prefs::Close();
  // Close discards the values in memory too, even the key that was flushed.
  EXPECT_FALSE(Prefs::HasKey("level"));

  // A second backend on the same map plays the next run: it finds the flushed 3, and neither the
  // pending 4 nor "coins".
  Prefs::Use(std::make_unique<MemoryPrefsBackend>(disk));
  EXPECT_EQ(Prefs::GetInt("level"), 3);
  EXPECT_FALSE(Prefs::HasKey("coins"));
}

TEST_F(PrefsTest, GetOfAnotherTypeReturnsTheDefault) {
  Prefs::Use(std::make_unique<MemoryPrefsBackend>());
  Prefs::SetInt("i", 5);
  Prefs::SetFloat("f", 0.5f);
  Prefs::SetString("s", "7");

  // Reads do not convert between types: the integer 5 is not returned as a float, and the string
  // "7" is not parsed as a number. Distinct defaults such as -1 and 9 show that the fallback was
  // used.
  EXPECT_EQ(Prefs::GetInt("i", -1), 5);
  EXPECT_EQ(Prefs::GetFloat("i", 9.f), 9.f);
  EXPECT_EQ(Prefs::GetString("i", "d"), "d");
  EXPECT_EQ(Prefs::GetFloat("f", 9.f), 0.5f);
  EXPECT_EQ(Prefs::GetInt("f", -1), -1);
  EXPECT_EQ(Prefs::GetInt("s", -1), -1);
  EXPECT_EQ(Prefs::GetFloat("s"), 0.f);
  EXPECT_EQ(Prefs::GetInt("missing"), 0);
  EXPECT_EQ(Prefs::GetString("missing"), "");
  // A read with the wrong type leaves the entry in place.
  EXPECT_TRUE(Prefs::HasKey("i") && Prefs::HasKey("f") && Prefs::HasKey("s"));

  // Setting another type replaces the value and its type.
  Prefs::SetString("i", "five");
  EXPECT_EQ(Prefs::GetInt("i", -1), -1);
  EXPECT_EQ(Prefs::GetString("i"), "five");
}

TEST_F(PrefsTest, PendingChangesAreNetted) {
  auto backend = std::make_unique<MemoryPrefsBackend>();
  const MemoryPrefsBackend* memory = backend.get();
  Prefs::Use(std::move(backend));

  Prefs::SetInt("gone", 1);
  Prefs::DeleteKey("gone");  // set then deleted: a deletion, no upsert
  Prefs::DeleteKey("back");
  Prefs::SetInt("back", 2);  // deleted then set: an upsert, no deletion
  ASSERT_TRUE(Prefs::Flush());
  EXPECT_FALSE(memory->LastChanges().deleteAll);
  // "gone" never reached the backend, yet its deletion is still sent: setting and then deleting a
  // key does not cancel out to nothing.
  EXPECT_EQ(memory->LastChanges().deletions, std::set<std::string>{"gone"});
  EXPECT_EQ(memory->LastChanges().upserts, (PrefEntries{{"back", std::int32_t{2}}}));

  Prefs::SetInt("old", 1);
  Prefs::DeleteAll();
  Prefs::SetInt("new", 2);
  // DeleteAll already covers each stored key, so this later deletion adds nothing to the change
  // set. The earlier set of "old" is dropped as well, while "new", set after DeleteAll, remains as
  // an upsert.
  Prefs::DeleteKey("other");
  ASSERT_TRUE(Prefs::Flush());
  EXPECT_TRUE(memory->LastChanges().deleteAll);
  EXPECT_TRUE(memory->LastChanges().deletions.empty());
  EXPECT_EQ(memory->LastChanges().upserts, (PrefEntries{{"new", std::int32_t{2}}}));
  // The backend must clear first and then apply upserts. "back" from the first flush is gone and
  // "new" is kept.
  EXPECT_EQ(memory->Stored(), (PrefEntries{{"new", std::int32_t{2}}}));
}

TEST_F(PrefsTest, FailedFlushKeepsChangesPendingForTheNextTry) {
  auto backend = std::make_unique<MemoryPrefsBackend>();
  MemoryPrefsBackend* memory = backend.get();
  Prefs::Use(std::move(backend));
  Prefs::SetInt("score", 10);

  memory->SetFailFlushes(true);
  EXPECT_FALSE(Prefs::Flush());
  EXPECT_TRUE(Prefs::HasPendingChanges());
  EXPECT_TRUE(memory->Stored().empty());
  EXPECT_TRUE(Log::Contains("flush failed", LogLevel::Error));

  memory->SetFailFlushes(false);
  // The retry succeeds without setting the value again, because the failed flush left the change
  // pending.
  EXPECT_TRUE(Prefs::Flush());
  EXPECT_EQ(memory->Stored(), (PrefEntries{{"score", std::int32_t{10}}}));
}

// The page's files live in the browser's IndexedDB: a store whose backend takes every write is
// still not kept while that layer refuses it, across a Close and Use (the driver's kill and start).
TEST_F(PrefsTest, AKeeperThatFailsMeansChangesAreNotKeptUntilItKeepsAgain) {
  Prefs::Use(std::make_unique<MemoryPrefsBackend>());
  ASSERT_TRUE(Prefs::KeepsChanges());
  EXPECT_TRUE(Prefs::KeeperLastProblem().empty());

  // Earlier lines are cleared so that the count below covers only the failures reported from here
  // on.
  Log::Clear();
  Prefs::KeeperOutcome(false, "IndexedDB could not be read: quota");
  // The second failure replaces the reason but belongs to the same stretch, so it adds no further
  // log line.
  Prefs::KeeperOutcome(false, "IndexedDB could not be written: quota");
  EXPECT_FALSE(Prefs::KeeperKeeps());
  EXPECT_EQ(Prefs::KeeperLastProblem(), "IndexedDB could not be written: quota");
  Prefs::SetInt("score", 10);
  EXPECT_TRUE(Prefs::Flush());  // the backend took it
  EXPECT_FALSE(Prefs::KeepsChanges());
  int said = 0;
  for (const auto& line : Log::Take())
    if (line.level == LogLevel::Error && line.text.find("not kept") != std::string::npos) ++said;
  EXPECT_EQ(said, 1) << "said once per stretch of failures";

  // The keeper's state is separate from the backend: a new and working backend does not make
  // changes count as kept.
  Prefs::Close();
  Prefs::Use(std::make_unique<MemoryPrefsBackend>());
  EXPECT_FALSE(Prefs::KeepsChanges());

  Prefs::KeeperOutcome(true);
  EXPECT_TRUE(Prefs::KeepsChanges());
  EXPECT_TRUE(Log::Contains("kept again", LogLevel::Info));
  EXPECT_EQ(Prefs::KeeperLastProblem(), "IndexedDB could not be written: quota");  // for the dump
  // A failure reported without a reason gets a fixed text, so the reason from the earlier stretch
  // does not linger.
  Prefs::KeeperOutcome(false);
  EXPECT_EQ(Prefs::KeeperLastProblem(), "no reason given");
  // Close does not clear the keeper's state, as shown above, so without this reset the failure
  // would carry over to later tests in the same process.
  Prefs::ResetKeeper();
}

TEST_F(PrefsTest, WithoutABackendValuesLiveInMemoryAndTheProblemIsLoggedOnce) {
  EXPECT_FALSE(Prefs::InUse());
  EXPECT_EQ(Prefs::GetInt("x", 4), 4);
  Prefs::SetInt("x", 1);
  Prefs::SetFloat("y", 2.f);
  EXPECT_EQ(Prefs::GetInt("x"), 1);
  EXPECT_FALSE(Prefs::Flush());

  int warnings = 0;
  // Two sets, several reads and a flush ran without a store, and together they may log the problem
  // only once.
  for (const auto& line : Log::Take())
    if (line.level == LogLevel::Error && line.text.find("no store in use") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
}

TEST_F(PrefsTest, AllListsEntriesSortedByKey) {
  Prefs::Use(std::make_unique<MemoryPrefsBackend>());
  // Keys are set in the order b, c, a, so the expected order can only come from sorting.
  Prefs::SetString("b", "two");
  Prefs::SetFloat("c", 3.5f);
  Prefs::SetInt("a", 1);
  const std::vector<std::pair<std::string, PrefValue>> expected = {
      {"a", std::int32_t{1}}, {"b", std::string("two")}, {"c", 3.5f}};
  EXPECT_EQ(Prefs::All(), expected);
}

TEST_F(PrefsTest, SqliteStoreSurvivesReopen) {
  // Pasted unescaped into a statement, this key would end the string literal and drop the table.
  const std::string trickyKey = "x'); DROP TABLE prefs; --";
  UseSqlite();
  ASSERT_TRUE(Prefs::InUse());
  Prefs::SetInt("min", std::numeric_limits<std::int32_t>::min());
  Prefs::SetInt("max", std::numeric_limits<std::int32_t>::max());
  Prefs::SetFloat("volume", 0.77f);
  // Below the smallest normal float, about 1.18e-38, so a store that rounds subnormal values to
  // zero would fail here.
  Prefs::SetFloat("tiny", -1.5e-39f);
  Prefs::SetFloat("inf", std::numeric_limits<float>::infinity());
  // SQLite turns a NaN bound as a REAL into NULL, so it cannot come back from a plain REAL column
  // value.
  Prefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  Prefs::SetString("empty", "");
  Prefs::SetString("text", "Größe — Размер\t\"quoted\"");
  Prefs::SetString(trickyKey, "still a value");
  // The explicit lengths, 7 and 3, count the embedded zero byte. Without them the strings would
  // end at it, as "nul" and "a".
  Prefs::SetString(std::string("nul\0key", 7), std::string("a\0b", 3));
  ASSERT_TRUE(Prefs::Flush());
  const auto before = Prefs::All();
  Prefs::Close();

  UseSqlite();
  EXPECT_EQ(Prefs::GetInt("min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(Prefs::GetInt("max"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(Prefs::GetFloat("volume"), 0.77f);
  EXPECT_EQ(Prefs::GetFloat("tiny"), -1.5e-39f);
  EXPECT_EQ(Prefs::GetFloat("inf"), std::numeric_limits<float>::infinity());
  // NaN is unequal even to itself, so only isnan can check it, and the default of 1 would reveal a
  // missing entry.
  EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan", 1.f)));
  EXPECT_TRUE(Prefs::HasKey("empty"));
  EXPECT_EQ(Prefs::GetString("empty", "default"), "");
  EXPECT_EQ(Prefs::GetString("text"), "Größe — Размер\t\"quoted\"");
  EXPECT_EQ(Prefs::GetString(trickyKey), "still a value");
  EXPECT_EQ(Prefs::GetString(std::string("nul\0key", 7)), std::string("a\0b", 3));
  // Only the sizes are compared, because the NaN entry would make two otherwise equal lists
  // differ.
  EXPECT_EQ(Prefs::All().size(), before.size());
  EXPECT_FALSE(Log::Contains("Prefs", LogLevel::Error));
}

TEST_F(PrefsTest, SqliteStoreUsesWalAndLosesUnflushedWritesOnClose) {
  UseSqlite();
  Prefs::SetInt("kept", 1);
  ASSERT_TRUE(Prefs::Flush());
  Prefs::SetInt("lost", 2);
  Prefs::SetInt("kept", 3);

  // WAL mode is recorded in the database file, so a second connection sees it while the store
  // still has the file open.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  // The text belongs to the statement, so it has to be compared before sqlite3_finalize.
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
  sqlite3_finalize(st);
  sqlite3_close(db);

  Prefs::Close();
  UseSqlite();
  EXPECT_EQ(Prefs::GetInt("kept"), 1);
  EXPECT_FALSE(Prefs::HasKey("lost"));
}

TEST_F(PrefsTest, SqliteDeleteKeyAndDeleteAllAreFlushed) {
  UseSqlite();
  Prefs::SetInt("a", 1);
  Prefs::SetInt("b", 2);
  Prefs::SetInt("c", 3);
  ASSERT_TRUE(Prefs::Flush());
  Prefs::DeleteKey("b");
  ASSERT_TRUE(Prefs::Flush());
  Prefs::Close();

  UseSqlite();
  EXPECT_TRUE(Prefs::HasKey("a") && Prefs::HasKey("c"));
  EXPECT_FALSE(Prefs::HasKey("b"));
  // The deletion and the new key go out in one flush. The rows must be deleted before "d" is
  // written, or it would vanish with them.
  Prefs::DeleteAll();
  Prefs::SetString("d", "fresh");
  ASSERT_TRUE(Prefs::Flush());
  Prefs::Close();

  UseSqlite();
  const std::vector<std::pair<std::string, PrefValue>> expected = {{"d", std::string("fresh")}};
  EXPECT_EQ(Prefs::All(), expected);
}

TEST_F(PrefsTest, UnusableStoreFileIsSetAsideAndReplacedByAFreshStore) {
  struct Case {
    const char* name;
    std::function<void()> spoil;
  };
  const std::vector<Case> cases = {
      {"garbage bytes",
       [this] {
         std::string bytes;
         // Since 37 is odd, the pattern runs through all 256 byte values before it repeats. It
         // starts with 11, not with the 'S' of a database header.
         for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 37 + 11) & 0xff);
         WriteBytes(path_, bytes);
       }},
      {"a few bytes of text", [this] { WriteBytes(path_, "hello"); }},
      {"database header then garbage",
       [this] { WriteBytes(path_, std::string("SQLite format 3\0", 16) + std::string(2000, 'x')); }},
      {"another program's database", [this] { RunSql("CREATE TABLE scores(id INTEGER, v TEXT)"); }},
      {"prefs table of another layout", [this] { RunSql("CREATE TABLE prefs(k TEXT, v TEXT)"); }},
      {"a database with damaged pages",
       [this] {
         // The layout is the expected one, so only the damage can make this store unusable. 2000
         // rows with 100 characters each fill far more than the six pages needed below.
         RunSql(
             "PRAGMA page_size = 4096;"
             "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ivalue INTEGER, "
             "fvalue REAL, svalue TEXT);"
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
             "INSERT INTO prefs SELECT 'key' || i, 2, NULL, NULL, printf('%.100c', 'x') FROM n;");
         // Opening for both input and output keeps the existing content. Output alone would
         // truncate the file.
         std::fstream file(path_, std::ios::binary | std::ios::in | std::ios::out);
         // Byte 20680 lies 200 bytes into the sixth page. The header and first page stay intact,
         // so the damage shows only when deeper pages are read.
         file.seekp(4096 * 5 + 200);
         file << std::string(300, '\xff');
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    // Files of the previous case must go, or its ".damaged-1" would push this case's copy to
    // ".damaged-2".
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path(), ec);
    Log::Clear();
    c.spoil();
    // Read before the backend is constructed, because the constructor is what moves the file
    // aside.
    const std::string spoiled = ReadBytes(path_);

    auto backend = std::make_unique<SqlitePrefsBackend>(path_);
    EXPECT_TRUE(backend->IsOpen());
    const std::string aside = path_ + ".damaged-1";
    EXPECT_EQ(backend->SetAsidePath(), aside);
    EXPECT_TRUE(ReadBytes(aside) == spoiled);  // kept as it was, not deleted (nor converted to WAL)
    EXPECT_TRUE(Log::Contains(path_, LogLevel::Error));
    EXPECT_TRUE(Log::Contains(aside, LogLevel::Error));

    Prefs::Use(std::move(backend));
    EXPECT_TRUE(Prefs::All().empty());
    Prefs::SetInt("after", 9);
    ASSERT_TRUE(Prefs::Flush());
    Prefs::Close();
    // Reopening shows that the replacement is a working store on disk and not just values in
    // memory.
    UseSqlite();
    EXPECT_EQ(Prefs::GetInt("after"), 9);
    Prefs::Close();
  }
}

TEST_F(PrefsTest, SetAsideNeverOverwritesAnEarlierDamagedCopy) {
  WriteBytes(path_ + ".damaged-1", "first");
  WriteBytes(path_, "second");
  SqlitePrefsBackend backend(path_);
  // The number moves on to the first free name, here 2, and both damaged copies keep their
  // content.
  EXPECT_EQ(backend.SetAsidePath(), path_ + ".damaged-2");
  EXPECT_EQ(ReadBytes(path_ + ".damaged-1"), "first");
  EXPECT_EQ(ReadBytes(path_ + ".damaged-2"), "second");
}

TEST_F(PrefsTest, StoreInAMissingDirectoryFailsSafely) {
  path_ = (dir_ / "no-such-dir" / "prefs.db").string();
  UseSqlite();
  EXPECT_TRUE(Log::Contains(path_, LogLevel::Error));
  // With no usable file the store still works in memory, and only Flush reports the failure.
  Prefs::SetInt("x", 1);
  EXPECT_EQ(Prefs::GetInt("x"), 1);
  EXPECT_FALSE(Prefs::Flush());
  EXPECT_FALSE(fs::exists(dir_ / "no-such-dir"));  // creating directories is the caller's job
}

TEST_F(PrefsTest, UnreadableRowsAreSkippedAndTheRestLoads) {
  UseSqlite();
  // Flushing a good entry first lets the backend create the table that the raw inserts below rely
  // on, including its column order.
  Prefs::SetInt("good", 1);
  ASSERT_TRUE(Prefs::Flush());
  Prefs::Close();
  // Each row breaks one rule: 2^40 does not fit 32 bits, type 7 is unknown, a string has no text,
  // 1e300 exceeds the float maximum of about 3.4e38, and 'abc' stays text even in an INTEGER
  // column.
  RunSql(
      "INSERT INTO prefs VALUES('huge', 0, 1099511627776, NULL, NULL);"
      "INSERT INTO prefs VALUES('unknown type', 7, 1, NULL, NULL);"
      "INSERT INTO prefs VALUES('string without text', 2, NULL, NULL, NULL);"
      "INSERT INTO prefs VALUES('float too large', 1, NULL, 1e300, NULL);"
      "INSERT INTO prefs VALUES('int as text', 0, 'abc', NULL, NULL);");

  UseSqlite();
  const std::vector<std::pair<std::string, PrefValue>> expected = {{"good", std::int32_t{1}}};
  EXPECT_EQ(Prefs::All(), expected);
  EXPECT_TRUE(Log::Contains("skipped 5 unreadable entries", LogLevel::Error));
}

}  // namespace
}  // namespace Engine
