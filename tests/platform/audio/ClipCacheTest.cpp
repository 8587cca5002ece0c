/*
 * Checks a clip store on disk by driving it with real files: clips are stored, read back,
 * overwritten with damaged bytes and asked for under other keys. The fixture gives each test a
 * folder path of its own, removed before and after, and a small clip built by hand. Load's two
 * kinds of null are kept apart by the text it is passed: empty when nothing is kept, a reason when
 * a file is refused. The last test stores synthesised clips under the synthesis's own key.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/ClipCache.h"
#include "platform/audio/Synth.h"

namespace Platform::Audio {
namespace {
namespace fs = std::filesystem;

class ClipCacheTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The test's name keeps tests of this fixture out of each other's folders when they run at the
    // same time in separate processes.
    folder_ = fs::temp_directory_path() / ("tessera-clipcache-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that died before TearDown left behind. The folder isn't created again
    // here, so the first Store has to make it.
    fs::remove_all(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  static SoundClip Sample() {
    SoundClip clip;
    clip.name = "blast";
    clip.pitchJitter = 0.08f;
    // Levels cycle through -9000, -6000, ... 9000, so both signs and zero occur and all fit 16
    // bits.
    for (int i = 0; i < 480; ++i) clip.samples.push_back(static_cast<std::int16_t>((i % 7) * 3000 - 9000));
    return clip;
  }

  fs::path folder_;
};

TEST_F(ClipCacheTest, AStoredClipComesBackAsItWasUnderItsKeyOnly) {
  const ClipCache cache(folder_.string(), 42);
  const SoundClip clip = Sample();
  std::string problem;
  EXPECT_EQ(cache.Load("blast", problem), nullptr);  // nothing kept yet, and nothing wrong
  EXPECT_TRUE(problem.empty());
  ASSERT_TRUE(cache.Store(clip, problem)) << problem;
  const auto back = cache.Load("blast", problem);
  ASSERT_NE(back, nullptr) << problem;
  EXPECT_EQ(back->name, "blast");
  EXPECT_EQ(back->samples, clip.samples);
  // Compared exactly, so the jitter must be kept bit for bit, not rounded on the way to the file.
  EXPECT_EQ(back->pitchJitter, clip.pitchJitter);

  // Other synthesis (another key) never reads it, and storing under that key removes the old file.
  const ClipCache changed(folder_.string(), 43);
  EXPECT_EQ(changed.Load("blast", problem), nullptr);
  EXPECT_TRUE(problem.empty());
  ASSERT_TRUE(changed.Store(clip, problem)) << problem;
  EXPECT_FALSE(fs::exists(cache.PathOf("blast")));
  EXPECT_TRUE(fs::exists(changed.PathOf("blast")));
}

// Whatever happened to the file, it is refused with a reason, never read as a clip.
TEST_F(ClipCacheTest, ADamagedFileIsRefusedWithAReason) {
  const ClipCache cache(folder_.string(), 7);
  std::string problem;
  ASSERT_TRUE(cache.Store(Sample(), problem)) << problem;
  const std::string path = cache.PathOf("blast");
  std::string good;
  {
    std::ifstream in(path, std::ios::binary);
    // Reads raw bytes; a formatted istream_iterator would skip those that happen to be whitespace.
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string flipped = good;
  // Flips one bit and leaves the size as it was, so a check of lengths alone would let this file
  // through.
  flipped[flipped.size() - 3] = static_cast<char>(flipped[flipped.size() - 3] ^ 0x40);
  std::string wrongMagic = good;
  wrongMagic[0] = 'X';
  std::string bigCount = good;
  // All ones is the largest 64-bit count, and doubling it for two-byte samples wraps round, so a
  // size worked out from it can't be relied on to refuse it.
  for (std::size_t i = 24; i < 32; ++i) bigCount[i] = '\xff';  // the sample count
  std::string noTakes = good, manyTakes = good;
  for (std::size_t i = 32; i < 36; ++i) noTakes[i] = '\0';  // the takes
  // The second byte, low byte first, counts 256s: 256 and the clip's one take make 257.
  manyTakes[33] = '\x01';                                  // 257 takes
  const Case cases[] = {
      {"empty", ""},
      {"header cut short", good.substr(0, 10)},
      {"samples cut short", good.substr(0, good.size() - 4)},
      {"bytes after the samples", good + "junk"},
      {"a flipped sample bit", flipped},
      {"another magic", wrongMagic},
      {"a count past any clip", bigCount},
      {"no takes", noTakes},
      {"takes past any clip", manyTakes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // The inner scope closes the stream, so the bytes are on disk before Load opens the file.
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << c.bytes;
    }
    // Without this, the reason from the case before could pass for this one's.
    problem.clear();
    EXPECT_EQ(cache.Load("blast", problem), nullptr);
    EXPECT_NE(problem.find(path), std::string::npos) << problem;
  }
}

TEST_F(ClipCacheTest, NoFolderOrAFolderThatCannotBeMadeKeepsNothing) {
  std::string problem;
  const ClipCache none("", 1);
  EXPECT_FALSE(none.Store(Sample(), problem));
  EXPECT_EQ(none.Load("blast", problem), nullptr);

  // A file where the folder should be.
  fs::create_directories(folder_);
  // The temporary stream closes at the end of the statement, leaving a plain file whose name
  // blocks the folder, even for a user whom permissions wouldn't stop.
  std::ofstream(folder_ / "sounds") << "not a folder";
  const ClipCache blocked((folder_ / "sounds").string(), 1);
  EXPECT_FALSE(blocked.Store(Sample(), problem));
  EXPECT_FALSE(problem.empty());

  // Only plain clip names make paths.
  const ClipCache cache(folder_.string(), 1);
  for (const char* bad : {"../x", "a/b", "", "Music", "a b"}) EXPECT_EQ(cache.PathOf(bad), "") << bad;
}

TEST_F(ClipCacheTest, TheFolderFollowsXdgCacheHomeThenHome) {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  // Copied because setenv may invalidate what getenv returned; afterwards the pointers only tell
  // whether a variable was set at all.
  const std::string savedXdg = xdg ? xdg : "", savedHome = home ? home : "";
  setenv("XDG_CACHE_HOME", "/var/tmp/cachehome", 1);
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(ClipCache::DefaultFolder(), "/var/tmp/cachehome/tessera/sounds");
  setenv("XDG_CACHE_HOME", "relative/path", 1);  // not absolute: ignored, as the convention says
  EXPECT_EQ(ClipCache::DefaultFolder(), "/home/someone/.cache/tessera/sounds");
  unsetenv("XDG_CACHE_HOME");
  unsetenv("HOME");
  EXPECT_EQ(ClipCache::DefaultFolder(), "");
  // A variable that was unset at the start stays unset. The checks above are EXPECTs, which carry
  // on after a failure, so this restoring still runs.
  if (xdg) setenv("XDG_CACHE_HOME", savedXdg.c_str(), 1);
  if (home) setenv("HOME", savedHome.c_str(), 1);
}

// The key a build uses changes with the seed; a clip read back is the very clip the synthesis
// makes, a clip of several takes (the blast) with its takes.
TEST_F(ClipCacheTest, AKeptSynthesisedClipIsTheSynthesisedClip) {
  const Synth synth, other(Synth::kDefaultSeed + 1);
  // Has to stop the test when there is no key, since the key is dereferenced below.
  ASSERT_TRUE(synth.CacheKey().has_value());
  EXPECT_NE(synth.CacheKey(), other.CacheKey());
  const ClipCache cache(folder_.string(), *synth.CacheKey());
  for (const char* name : {"place", "blast"}) {
    SCOPED_TRACE(name);
    const auto made = synth.Make(name);
    ASSERT_NE(made, nullptr);
    std::string problem;
    ASSERT_TRUE(cache.Store(*made, problem)) << problem;
    const auto back = cache.Load(name, problem);
    ASSERT_NE(back, nullptr) << problem;
    EXPECT_EQ(back->samples, made->samples);
    EXPECT_EQ(back->pitchJitter, made->pitchJitter);
    // Equal samples don't prove equal takes: the same 300 samples could be one take or three of
    // 100, and Length, which measures one take, would differ too.
    EXPECT_EQ(back->Takes(), made->Takes());
    EXPECT_EQ(back->Length(), made->Length());
  }
}

}  // namespace
}  // namespace Platform::Audio
