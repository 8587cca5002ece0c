// A device's picture files: what is saved reads back the same, and every way a save or a read
// fails is a false with its reason in the log.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/headless/PngFile.h"

namespace Platform {
namespace {
namespace fs = std::filesystem;
using Engine::Log;
using Engine::LogLevel;

// Gives each test an empty log and its own folder on disk, and removes the folder afterwards. The
// tests check a save or read by both its returned bool and what it left in the log.
class PictureFiles : public ::testing::Test {
protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    fs::create_directories(dir);
  }
  void TearDown() override {
    // With an error code remove_all reports failure without throwing, so a failed cleanup does not
    // fail the test.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("tessera-pictures-" + std::to_string(::getpid()));
};

TEST_F(PictureFiles, ASavedPictureReadsBackTheSameThroughTheDevice) {
  Engine::Picture picture;
  picture.width = 3;
  picture.height = 2;
  // At three bytes a pixel this makes 18 bytes, the last 17 * 13 = 221, so no value repeats and
  // swapped channels or pixels would show.
  for (std::size_t i = 0; i < picture.ByteSize(); ++i) picture.rgb.push_back(static_cast<std::uint8_t>(i * 13));
  const std::string path = (dir / "capture.png").string();
  ASSERT_TRUE(PngFile::Save(path, picture));

  Headless::HeadlessDevice device;  // nothing to pass on to: it reads the file itself
  Engine::Picture read;
  ASSERT_TRUE(device.LoadPicture(path, read));
  EXPECT_EQ(read.width, 3);
  EXPECT_EQ(read.height, 2);
  EXPECT_EQ(read.rgb, picture.rgb);
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(PictureFiles, AFailedSaveOrReadSaysWhy) {
  Engine::Picture picture;
  picture.width = picture.height = 2;
  picture.rgb.assign(picture.ByteSize(), 0);
  Engine::Picture damaged = picture;
  // One byte fewer than its unchanged width and height call for.
  damaged.rgb.pop_back();
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // read.
  std::ofstream(dir / "notes.png") << "not a picture";

  const struct {
    const char* what;
    bool saving;
    std::string path;
    // Null for the reads; only a saving case dereferences it.
    const Engine::Picture* picture;
    const char* line;
  } cases[] = {
      {"no data folder", true, "", &picture, "the picture was not saved: no data folder"},
      {"no such folder", true, (dir / "gone" / "a.png").string(), &picture, "the picture was not saved"},
      {"a short picture", true, (dir / "short.png").string(), &damaged, "the picture was not saved"},
      {"no such file", false, (dir / "missing.png").string(), nullptr, "picture not read"},
      {"not a picture", false, (dir / "notes.png").string(), nullptr, "picture not read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cases share their expected lines, so one left from an earlier case would hide a missing one.
    Log::Clear();
    Engine::Picture out;
    EXPECT_FALSE(c.saving ? PngFile::Save(c.path, *c.picture) : PngFile::Load(c.path, out));
    EXPECT_TRUE(Log::Contains(c.line, LogLevel::Error));
  }
  EXPECT_FALSE(fs::exists(dir / "short.png"));
}

}  // namespace
}  // namespace Platform
