#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/content/AssetPath.h"

namespace fs = std::filesystem;
namespace Content = Zorvik::Plenthor::Content;

namespace {

fs::path FreshDir(const std::string& name) {
  auto dir = fs::path(::testing::TempDir()) / ("tessera-assets-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void PutWords(const fs::path& dir) {
  fs::create_directories(dir);
  std::ofstream(dir / "localization.tsv") << "key\tEnglish\n";
}

// Runs a command line and returns its exit status and what it wrote (both streams).
int RunCommand(const std::string& cmd, std::string& out) {
  out.clear();
  FILE* pipe = ::popen((cmd + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  char buf[512];
  while (std::fgets(buf, sizeof buf, pipe)) out += buf;
  const int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// An installed program reads ../share/tessera; one in a build folder its ./assets; the installed
// place wins when both have the words, and is the one named when neither has them.
TEST(ContentAssetPath, FolderBesideTheProgram) {
  struct Case {
    const char* name;
    bool installed, buildTree;
    const char* expected;  // below the case's root
  };
  const Case cases[] = {
      {"installed", true, false, "share/tessera"},
      {"build-tree", false, true, "bin/assets"},
      {"both", true, true, "share/tessera"},
      {"neither", false, false, "share/tessera"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto root = FreshDir(c.name);
    fs::create_directories(root / "bin");
    if (c.installed) PutWords(root / "share" / "tessera");
    if (c.buildTree) PutWords(root / "bin" / "assets");
    EXPECT_EQ(fs::path(Content::AssetsDirBeside((root / "bin").string())), root / c.expected);
  }
}

// The player's --assets beats $TESSERA_ASSETS; the missing words name the folder looked in.
TEST(ContentAssetPath, ChosenFolderThenEnvironmentAndTheMissingFiles) {
  const auto chosen = FreshDir("chosen");
  const auto fromEnv = FreshDir("env");
  PutWords(fromEnv);
  ::setenv("TESSERA_ASSETS", fromEnv.string().c_str(), 1);
  EXPECT_EQ(Content::AssetsDir(), fromEnv.string());
  EXPECT_TRUE(Content::MissingAssetFiles().empty());

  Content::SetAssetsDir(chosen.string());
  EXPECT_EQ(Content::AssetsDir(), chosen.string());
  const auto missing = Content::MissingAssetFiles();
  ASSERT_EQ(missing, std::vector<std::string>{"localization.tsv"});
  const auto message = Content::MissingAssetsMessage(missing);
  EXPECT_NE(message.find(chosen.string()), std::string::npos) << message;
  EXPECT_NE(message.find("--assets"), std::string::npos) << message;

  Content::SetAssetsDir("");
  ::unsetenv("TESSERA_ASSETS");
  // Back to the folder beside this test program: the build folder's link to the tree's assets.
  EXPECT_TRUE(Content::MissingAssetFiles().empty()) << Content::AssetsDir();
}

// Both programs refuse to start on a folder without the words, naming it, with a failing status;
// a folder named through the environment counts the same.
TEST(ContentAssetPath, ProgramsWithoutDataFilesSayWhereAndFail) {
  const auto empty = FreshDir("empty");
  std::vector<std::string> programs = {"'" TESSERA_DRIVER_PATH "'"};
#ifdef TESSERA_DESKTOP_PATH
  programs.push_back("'" TESSERA_DESKTOP_PATH "' --frames 1");
#endif
  for (const auto& program : programs) {
    for (const std::string& how : {program + " --assets '" + empty.string() + "'",
                                   "TESSERA_ASSETS='" + empty.string() + "' " + program}) {
      SCOPED_TRACE(how);
      std::string out;
      const int status = RunCommand("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + how + " </dev/null", out);
      EXPECT_EQ(status, 1) << out;
      EXPECT_NE(out.find(empty.string()), std::string::npos) << out;
    }
  }
}
