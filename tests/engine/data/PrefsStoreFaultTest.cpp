// A store that cannot be written for a while (read-only, full, held locked, a folder in its
// place) is played from and never thrown away; the changes wait and go through once it can be
// written again. Real SQLite files throughout. Read-only files and folders are made with chmod,
// or, for root (whom chmod does not stop), with read-only bind mounts; the full disk is a small
// tmpfs. Mounts are made in a mount namespace of this process only, so they vanish with it.
#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "engine/data/SqlitePrefsBackend.h"

namespace Engine {
namespace {
namespace fs = std::filesystem;

bool PrivateMounts() {
  static const bool ok = geteuid() == 0 && unshare(CLONE_NEWNS) == 0 &&
                         mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return ok;
}

// Another program's connection to the store.
struct OtherProgram {
  sqlite3* db = nullptr;
  explicit OtherProgram(const std::string& path) { sqlite3_open(path.c_str(), &db); }
  ~OtherProgram() { sqlite3_close(db); }
  int Run(const std::string& sql) const { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }
};

class PrefsStoreFaultTest : public ::testing::Test {
protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    Prefs::Close();
    std::string pattern = ::testing::TempDir() + "store-fault-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    Prefs::Close();
    for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it) umount2(it->c_str(), MNT_DETACH);
    std::error_code ec;
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (const auto& e : fs::recursive_directory_iterator(root_, ec)) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
  }

  // A store holding two entries, closed again.
  void MakeStore(const std::string& path) {
    Prefs::Use(std::make_unique<SqlitePrefsBackend>(path));
    Prefs::SetInt("bestscore_classic", 4200);
    Prefs::SetInt("isDarkTheme", 1);
    ASSERT_TRUE(Prefs::Flush());
    Prefs::Close();
  }

  // Read-only for whoever runs the test: chmod, or a read-only bind mount for root.
  bool MakeReadOnly(const std::string& path) {
    if (geteuid() != 0) {
      fs::permissions(path, fs::perms::owner_write, fs::perm_options::remove);
      return true;
    }
    if (!PrivateMounts() || mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
    mounts_.push_back(path);
    return mount(nullptr, path.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }
  void MakeWritable(const std::string& path) {
    if (geteuid() != 0) {
      fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
      return;
    }
    ASSERT_EQ(umount2(path.c_str(), 0), 0);
    mounts_.pop_back();
  }
  // A file system of `kb` kilobytes at `dir`, for a disk that fills up; root only.
  bool SmallDisk(const std::string& dir, int kb) {
    if (!PrivateMounts()) return false;
    const std::string options = "size=" + std::to_string(kb) + "k";
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) return false;
    mounts_.push_back(dir);
    return true;
  }
  // Fills the disk of `dir` to its last byte.
  static void Fill(const std::string& dir) {
    std::ofstream out(dir + "/filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
  }

  bool NothingSetAside() const {
    for (const auto& e : fs::recursive_directory_iterator(root_))
      if (e.path().filename().string().find(".damaged-") != std::string::npos) return false;
    return true;
  }
  static int ErrorLines() {
    int n = 0;
    for (const auto& line : Log::Take()) n += line.level == LogLevel::Error ? 1 : 0;
    return n;
  }

  fs::path root_;
  std::vector<std::string> mounts_;
};

TEST_F(PrefsStoreFaultTest, AStoreThatCannotBeWrittenIsPlayedFromAndTakesTheChangesOnceItCan) {
  struct Case {
    const char* name;
    bool readable;                            // its entries can be read while it is faulty
    std::function<bool(const std::string&)> spoil;  // false: cannot be made here
    std::function<void(const std::string&)> mend;
  };
  std::unique_ptr<OtherProgram> other;
  const std::vector<Case> cases = {
      {"read-only file", true, [&](const std::string& p) { return MakeReadOnly(p); },
       [&](const std::string& p) { MakeWritable(p); }},
      {"read-only folder", true, [&](const std::string& p) { return MakeReadOnly(fs::path(p).parent_path().string()); },
       [&](const std::string& p) { MakeWritable(fs::path(p).parent_path().string()); }},
      {"write lock held by another program", true,
       [&](const std::string& p) {
         other = std::make_unique<OtherProgram>(p);
         return other->Run("BEGIN IMMEDIATE; INSERT INTO prefs VALUES('theirs', 0, 7, NULL, NULL)") == SQLITE_OK;
       },
       [&](const std::string&) {
         EXPECT_EQ(other->Run("COMMIT"), SQLITE_OK);
         other.reset();
       }},
      {"exclusive lock held at the start", false,
       [&](const std::string& p) {
         other = std::make_unique<OtherProgram>(p);
         return other->Run("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO prefs VALUES('theirs', 0, 7, NULL, NULL); COMMIT") == SQLITE_OK;
       },
       [&](const std::string&) { other.reset(); }},
      {"disk full at the start", true,
       [&](const std::string& p) {
         Fill(fs::path(p).parent_path().string());
         return true;
       },
       [&](const std::string& p) { fs::remove(fs::path(p).parent_path() / "filler"); }},
      {"a folder where the file should be", false,
       [&](const std::string& p) {
         fs::rename(p, p + ".kept");
         fs::create_directory(p);
         return true;
       },
       [&](const std::string& p) {
         fs::remove(p);
         fs::rename(p + ".kept", p);
       }},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = root_ / std::to_string(++index);
    fs::create_directory(dir);
    const bool fullDisk = std::string(c.name).find("full") != std::string::npos;
    if (fullDisk && !SmallDisk(dir.string(), 256)) {
      std::cout << "[ skipped  ] " << c.name << ": no small file system can be mounted here\n";
      continue;
    }
    const std::string path = (dir / "tessera.db").string();
    MakeStore(path);
    if (!c.spoil(path)) {
      std::cout << "[ skipped  ] " << c.name << ": cannot be made here\n";
      continue;
    }
    Log::Clear();

    Prefs::Use(std::make_unique<SqlitePrefsBackend>(path));
    EXPECT_EQ(Prefs::GetInt("bestscore_classic"), c.readable ? 4200 : 0);
    // The game goes on; what it changes waits.
    Prefs::SetInt("bestscore_classic", 5000);
    EXPECT_FALSE(Prefs::Flush());
    EXPECT_FALSE(Prefs::Flush());
    EXPECT_FALSE(Prefs::FlushWhenDue(1.0));
    EXPECT_TRUE(Prefs::HasPendingChanges());
    EXPECT_FALSE(Prefs::KeepsChanges());
    EXPECT_EQ(Prefs::GetInt("bestscore_classic"), 5000);
    EXPECT_EQ(ErrorLines(), 1) << "one clear line, not one per try";
    EXPECT_TRUE(NothingSetAside());

    c.mend(path);
    // Tried again at the end of a frame once the retry is due, not before.
    EXPECT_FALSE(Prefs::FlushWhenDue(1.5));
    EXPECT_TRUE(Prefs::FlushWhenDue(1.0 + Prefs::kRetrySeconds));
    EXPECT_TRUE(Prefs::KeepsChanges());
    EXPECT_FALSE(Prefs::HasPendingChanges());
    EXPECT_EQ(Prefs::GetInt("isDarkTheme"), 1);  // a store read late is read under the changes
    Prefs::Close();

    Prefs::Use(std::make_unique<SqlitePrefsBackend>(path));
    EXPECT_EQ(Prefs::GetInt("bestscore_classic"), 5000);
    EXPECT_EQ(Prefs::GetInt("isDarkTheme"), 1);
    EXPECT_TRUE(NothingSetAside());
    EXPECT_EQ(ErrorLines(), 0);
    Prefs::Close();
  }
}

TEST_F(PrefsStoreFaultTest, ADiskThatFillsUpDuringTheGameKeepsTheChangesPendingUntilThereIsRoom) {
  const std::string dir = root_.string();
  if (!SmallDisk(dir, 256)) GTEST_SKIP() << "no small file system can be mounted here";
  const std::string path = dir + "/tessera.db";
  MakeStore(path);
  Prefs::Use(std::make_unique<SqlitePrefsBackend>(path));
  ASSERT_TRUE(Prefs::KeepsChanges());
  Fill(dir);
  Prefs::SetString("GameData", std::string(64 * 1024, 'g'));  // a stored game does not fit
  EXPECT_FALSE(Prefs::Flush());
  EXPECT_FALSE(Prefs::KeepsChanges());
  EXPECT_TRUE(NothingSetAside());
  fs::remove(dir + "/filler");
  EXPECT_TRUE(Prefs::Flush());
  Prefs::Close();
  Prefs::Use(std::make_unique<SqlitePrefsBackend>(path));
  EXPECT_EQ(Prefs::GetString("GameData").size(), 64u * 1024);
  EXPECT_EQ(Prefs::GetInt("bestscore_classic"), 4200);
}

}  // namespace
}  // namespace Engine
