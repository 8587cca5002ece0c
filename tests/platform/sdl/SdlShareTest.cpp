// The desktop's share: the picture saved in the user's pictures folder as the XDG user
// directories name it, never over an earlier one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/PicturesFolder.h"
#include "platform/sdl/SdlDevice.h"

namespace Platform::Sdl {
namespace {
namespace fs = std::filesystem;

// The first test passes Resolve the home, the variable's value and the directories file's text as
// plain strings; the second drives SdlDevice through the process's real environment and file
// system.
TEST(SdlShare, ThePicturesFolderFollowsTheXdgUserDirectories) {
  struct Case {
    std::string env, userDirs, expected;
  };
  // Two rows need a closer look: the carriage return after the closing quote must not end up in
  // the path, and "$HOME/../../etc" expands to /home/ann/../../etc, which is /etc, so the default
  // is expected.
  const std::vector<Case> cases = {
      {"", "", "/home/ann/Pictures"},
      {"/data/shots", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/data/shots"},  // the environment first
      {"", "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ann/Bilder"},
      {"", "XDG_PICTURES_DIR=\"/srv/pictures\"\r\n", "/srv/pictures"},
      {"relative/dir", "", "/home/ann/Pictures"},                        // not absolute: ignored
      {"", "XDG_PICTURES_DIR=\"$HOME\"\n", "/home/ann/Pictures"},         // home itself means none
      {"", "XDG_PICTURES_DIR=\"$HOME/../../etc\"\n", "/home/ann/Pictures"},
      {"", "XDG_PICTURES_DIR=Bilder\n", "/home/ann/Pictures"},            // unquoted: not the file's form
      {"", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", "/home/ann/Pictures"},
  };
  for (const Case& c : cases) EXPECT_EQ(PicturesFolder::Resolve("/home/ann", c.env, c.userDirs), c.expected) << c.env << " | " << c.userDirs;
  EXPECT_EQ(PicturesFolder::Resolve("", "", ""), "") << "no home, no folder";
}

TEST(SdlShare, ASharedPictureIsSavedThereUnderANewNameEachTime) {
  // The process id keeps parallel runs apart. Nothing here creates the folder, so a successful
  // save also shows that sharing makes it.
  const fs::path dir = fs::temp_directory_path() / ("tessera-share-" + std::to_string(::getpid())) / "Pictures";
  fs::remove_all(dir.parent_path());
  const char* old = std::getenv("XDG_PICTURES_DIR");
  // Copied because setenv may invalidate the pointer from getenv; after that, old is only tested
  // for null.
  const std::string saved = old ? old : "";
  ::setenv("XDG_PICTURES_DIR", dir.c_str(), 1);
  SdlDevice device;
  Engine::Picture picture;
  picture.width = 4;
  picture.height = 3;
  picture.rgb.assign(picture.ByteSize(), 200);
  const Engine::ShareResult first = device.SharePicture(picture);
  const Engine::ShareResult second = device.SharePicture(picture);
  // Runs while the variable still names the scratch folder.
  EXPECT_EQ(device.SharePicture(Engine::Picture{}).kind, Engine::ShareResult::Kind::Failed) << "no picture, nothing saved";
  // Restored before the assertions below, since a failing ASSERT returns at once and would leave
  // the variable changed for later tests.
  if (old) ::setenv("XDG_PICTURES_DIR", saved.c_str(), 1);
  else ::unsetenv("XDG_PICTURES_DIR");

  ASSERT_EQ(first.kind, Engine::ShareResult::Kind::PictureSaved);
  ASSERT_EQ(second.kind, Engine::ShareResult::Kind::PictureSaved);
  EXPECT_NE(first.detail, second.detail);
  // Checked after both saves, so the first picture must have survived the second.
  for (const std::string& file : {first.detail, second.detail}) {
    EXPECT_EQ(fs::path(file).parent_path(), dir);
    EXPECT_TRUE(fs::is_regular_file(file)) << file;
  }
  // With an error code, a failed cleanup does not throw and fail the test.
  std::error_code ec;
  fs::remove_all(dir.parent_path(), ec);
}

}  // namespace
}  // namespace Platform::Sdl
