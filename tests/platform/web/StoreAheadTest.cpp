#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/web/StoreAhead.h"

namespace Platform::Web {
namespace {
namespace fs = std::filesystem;
using Kind = StoreAhead::Recovery::Kind;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The page's folder while it runs ("live"), and the folder as IndexedDB last had it ("kept").
class StoreAheadTest : public ::testing::Test {
protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tessera-ahead-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "live");
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path Live() const { return root_ / "live" / "tessera.db"; }
  fs::path Kept() const { return root_ / "kept" / "tessera.db"; }
  // IndexedDB has the folder as it is now.
  void WriteThrough() const {
    fs::remove_all(root_ / "kept");
    fs::copy(root_ / "live", root_ / "kept");
  }
  // A store's bytes: the database header, then bytes of every value (sizes chosen so that the
  // base64 ends in every way).
  static std::string Store(int tail) {
    std::string bytes("SQLite format 3\0", 16);
    for (int i = 0; i < 256 + tail; ++i) bytes += static_cast<char>(i * 7 + tail);
    return bytes;
  }

  fs::path root_;
};

// A kill after a move: IndexedDB holds the generation before it, the page's record the move's.
// The next start takes the record; an older record never goes over a newer folder.
TEST_F(StoreAheadTest, ARecordNewerThanIndexedDBsCopyIsTheStoreAtTheNextStart) {
  StoreAhead live(Live());
  EXPECT_EQ(live.Recover("").kind, Kind::None);
  std::string problem;
  EXPECT_EQ(live.Record(problem), "");  // no store yet
  EXPECT_FALSE(problem.empty());

  for (const int tail : {0, 1, 2}) {
    SCOPED_TRACE(tail);
    Write(Live(), Store(tail));
    const std::string before = live.Record(problem);
    ASSERT_FALSE(before.empty()) << problem;
    WriteThrough();
    Write(Live(), Store(tail + 3));  // the move
    const std::string record = live.Record(problem);
    ASSERT_FALSE(record.empty()) << problem;
    Write(Kept().string() + "-journal", "a journal left in IndexedDB's copy");

    StoreAhead start(Kept());
    const StoreAhead::Recovery r = start.Recover(record);
    EXPECT_EQ(r.kind, Kind::Applied) << r.note;
    EXPECT_EQ(r.record, live.Generation());
    EXPECT_EQ(r.kept, live.Generation() - 1);
    EXPECT_EQ(Read(Kept()), Store(tail + 3));
    EXPECT_FALSE(fs::exists(Kept().string() + "-journal"));
    EXPECT_EQ(start.Generation(), live.Generation());
    EXPECT_EQ(Read(Kept().string() + ".generation"), Read(Live().string() + ".generation"));

    // IndexedDB has it (or something newer) by now: the record is not used again.
    EXPECT_EQ(StoreAhead(Kept()).Recover(record).kind, Kind::AlreadyKept);
    const StoreAhead::Recovery old = StoreAhead(Kept()).Recover(before);
    EXPECT_EQ(old.kind, Kind::AlreadyKept);
    EXPECT_EQ(Read(Kept()), Store(tail + 3));
  }
}

// The very store the game keeps (SQLite in its rollback-journal mode, as the page runs it), with a
// journal of a transaction under way: the recovered store opens whole, with the move in it.
TEST_F(StoreAheadTest, TheRecoveredStoreOpensWithTheMoveInIt) {
  const auto exec = [](const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  };
  const auto value = [](const fs::path& path) {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    std::string out;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT v FROM prefs WHERE k = 'score'", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
  };
  exec(Live(), "PRAGMA journal_mode=DELETE; CREATE TABLE prefs(k TEXT PRIMARY KEY, v TEXT); INSERT INTO prefs VALUES('score', '40')");
  StoreAhead live(Live());
  live.Recover("");
  std::string problem;
  ASSERT_FALSE(live.Record(problem).empty()) << problem;
  WriteThrough();
  exec(Live(), "UPDATE prefs SET v = '95' WHERE k = 'score'");
  const std::string record = live.Record(problem);
  ASSERT_FALSE(record.empty()) << problem;

  EXPECT_EQ(StoreAhead(Kept()).Recover(record).kind, Kind::Applied);
  EXPECT_EQ(value(Kept()), "95");
}

// A record is outside input: damaged, cut short, foreign or of other files, it is refused with a
// reason and the folder's copy stays as it was.
TEST_F(StoreAheadTest, ARecordThatCannotBeUsedLeavesIndexedDBsCopyAsItWas) {
  Write(Live(), Store(0));
  StoreAhead live(Live());
  live.Recover("");
  std::string problem;
  live.Record(problem);
  WriteThrough();
  Write(Live(), Store(1));
  const std::string good = live.Record(problem);
  ASSERT_EQ(StoreAhead::Decode(good, "tessera.db", problem)->files.size(), 1u);

  const auto replaced = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    return text.replace(text.find(from), from.size(), to);
  };
  const auto encoded = [](std::uint64_t generation, std::vector<StoreAhead::File> files) {
    return StoreAhead::Encode({generation, std::move(files)});
  };
  // One base64 digit of the store's bytes changed.
  std::string changed = good;
  char& digit = changed[good.find('\n', good.find("file ")) + 41];
  digit = digit == 'A' ? 'B' : 'A';
  const std::string size = " " + std::to_string(Store(1).size()) + " ";
  struct Case {
    const char* what;
    std::string record;
    const char* because;
  };
  const Case cases[] = {
      {"not ours", "{\"some\":\"other page's data\"}", "not a copy"},
      {"another layout", replaced("ahead 1", "ahead 2"), "not a copy"},
      {"no generation", replaced("generation ", "generation x"), "generation"},
      {"generation 0", encoded(0, {{"tessera.db", Store(1)}}), "generation"},
      {"a file of another name", encoded(2, {{"../tessera.db", Store(1)}}), "not the store's"},
      {"a journal alone", encoded(2, {{"tessera.db-journal", Store(1)}}), "not the store's"},
      {"a third file", encoded(2, {{"tessera.db", Store(1)}, {"tessera.db-journal", "j"}, {"tessera.db-journal", "j"}}),
       "not the store's"},
      {"the wrong size", replaced(size, " 17 "), "damaged"},
      {"a changed byte", changed, "damaged"},
      {"not base64", replaced("file tessera.db", "file tessera.db").replace(good.find("\nend") - 4, 4, "*?!#"), "base64"},
      {"cut short", good.substr(0, good.size() / 2), "cut short"},
      {"no end", good.substr(0, good.find("end\n")), "cut short"},
      {"more after the end", good + "file x\n", "after its end"},
      {"not a database", encoded(3, {{"tessera.db", "not a database at all"}}), "not a database"},
      {"too large", replaced(size, " 99999999 "), "too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const StoreAhead::Recovery r = StoreAhead(Kept()).Recover(c.record);
    EXPECT_EQ(r.kind, Kind::Refused);
    EXPECT_NE(r.note.find(c.because), std::string::npos) << r.note;
    EXPECT_EQ(Read(Kept()), Store(0));
  }
  EXPECT_EQ(StoreAhead(Kept()).Recover(good).kind, Kind::Applied);  // the fixture's record itself is good

  // A damaged generation file says so; the record is then newer than anything the folder says.
  Write(Kept().string() + ".generation", "seven");
  const StoreAhead::Recovery r = StoreAhead(Kept()).Recover(good);
  EXPECT_EQ(r.kind, Kind::Applied);
  EXPECT_NE(r.note.find("damaged"), std::string::npos);
}

}  // namespace
}  // namespace Platform::Web
