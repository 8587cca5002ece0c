// Both programs' command lines: one parser, options as "--x y" or "--x=y", --help and --version on
// standard output, and a bad command line one message on standard error with status 2.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The status stays at -1 unless the program exits by itself, a value no real exit code takes.
struct Result {
  int status = -1;
  std::string out, err;
};

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class CommandLine : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder;
    // tests within one process reuse the path in turn.
    dir = fs::temp_directory_path() / ("tessera-cli-test-" + std::to_string(::getpid()));
    // A run that died before TearDown may have left a folder under the same id.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    // With an error code passed in, a failed cleanup does not throw and so does not fail the test.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Runs `program args` (no window: the desktop program's checks come before it opens one).
  Result Run(const std::string& program, const std::string& args) const {
    // The program's path is quoted, but args go to the shell as they are: it splits them at spaces
    // and turns '' into an empty argument, which some cases rely on. Input from /dev/null means a
    // program that reads its input meets the end at once instead of waiting.
    const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + program + "' " + args + " </dev/null >'" +
                            (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
    const int raw = std::system(cmd.c_str());
    Result r;
    // std::system returns a wait status, not the exit code, so it has to be unpacked before it is
    // compared with 0 or 2.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // Each run overwrites both files, so their text is copied into the result here.
    r.out = ReadAll(dir / "out");
    r.err = ReadAll(dir / "err");
    return r;
  }

  static std::vector<std::string> Programs() {
    std::vector<std::string> programs = {TESSERA_DRIVER_PATH};
#ifdef TESSERA_DESKTOP_PATH
    programs.push_back(TESSERA_DESKTOP_PATH);
#endif
    return programs;
  }

  fs::path dir;
};

TEST_F(CommandLine, EachProgramSaysItsVersionAndItsOptions) {
  for (const std::string& program : Programs()) {
    const std::string name = fs::path(program).filename().string();
    SCOPED_TRACE(name);
    const Result version = Run(program, "--version");
    EXPECT_EQ(version.status, 0) << version.err;
    // TESSERA_VERSION must be a string literal, since it is joined to its neighbours at compile
    // time.
    EXPECT_EQ(version.out, name + " " TESSERA_VERSION "\n");
    EXPECT_EQ(version.err, "");

    for (const char* help : {"--help", "-h"}) {
      const Result r = Run(program, help);
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_NE(r.out.find("Usage: " + name), std::string::npos) << r.out;
      for (const char* option : {"--data-dir DIR", "--assets DIR", "--seed N", "--mode MODE", "--version"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option << " in\n" << r.out;
      EXPECT_EQ(r.err, "");
    }
  }
}

// "--x=y" and "--x y" mean the same: a script read, its store kept in the folder named.
TEST_F(CommandLine, OptionsTakeTheirValueAfterASpaceOrAnEqualsSign) {
  const fs::path script = dir / "run.txt";
  // The temporary stream closes at the end of this statement, so the script is fully written
  // before the program opens it.
  std::ofstream(script) << "start\nframes 2\nquit\n";
  for (const std::string& form : {std::string(" "), std::string("=")}) {
    SCOPED_TRACE("--x" + form + "y");
    // A folder for each form, so the second pass cannot find the store the first one made.
    const fs::path data = dir / (form == " " ? "spaced" : "joined");
    // The "=" form gives --screen=540 960: only the first of the two values is joined to the
    // option.
    const Result r = Run(TESSERA_DRIVER_PATH, "--script" + form + "'" + script.string() + "' --data-dir" + form + "'" +
                                                  data.string() + "' --screen" + form + "540 960");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"running\":false"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(data / "tessera.db")) << r.out << r.err;
  }
}

TEST_F(CommandLine, ABadCommandLineIsOneClearMessageAndStatusTwo) {
  struct Case {
    bool driver;  // else the desktop program
    const char* args;
    const char* says;  // a fragment of the message
  };
  // Limits are tried from just outside: 4294967296 is one more than the largest seed, and 0 games
  // one fewer than the least.
  const Case cases[] = {
      {true, "--no-such-option", "--no-such-option"},
      {true, "stray", "stray"},
      {true, "--games 3", "--games requires --bot"},
      {true, "--bot --script x", "--script excludes --bot"},
      {true, "--data-dir d --user-data", "excludes"},
      {true, "--bot --games 0", "--games: needs a whole number from 1 to 1000000"},
      {true, "--bot --seed=-1", "--seed: needs a whole number"},
      {true, "--bot --seed 0x10", "not \"0x10\""},
      {true, "--bot --max-moves", "--max-moves"},
      {true, "--bot --mode nine", "unknown mode \"nine\""},
      {true, "--bot=yes", "bot"},
      {true, "--screen 0 5", "--screen: needs a width and a height"},
      {true, "--screen 390", "--screen"},
      {true, "--data-dir ''", "--data-dir"},
      {false, "--seed 4294967296", "--seed: needs a whole number from 0 to 4294967295"},
      {false, "--frames=x", "--frames: needs a whole number"},
      {false, "--mode", "--mode"},
      {false, "--stats=3", "stats"},
      {false, "--screenshot ''", "--screenshot"},
      {false, "--size=10x10", "--size: needs WIDTHxHEIGHT"},
      {false, "--window-of-doom", "--window-of-doom"},
  };
  for (const Case& c : cases) {
#ifndef TESSERA_DESKTOP_PATH
    // Without a desktop build its rows are skipped, not run against the driver.
    if (!c.driver) continue;
    const std::string program = TESSERA_DRIVER_PATH;
#else
    const std::string program = c.driver ? TESSERA_DRIVER_PATH : TESSERA_DESKTOP_PATH;
#endif
    const std::string name = fs::path(program).filename().string();
    SCOPED_TRACE(name + " " + c.args);
    const Result r = Run(program, c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // Searching backwards from position 0 can match only at the very start, so the result is 0 or
    // npos.
    EXPECT_EQ(r.err.rfind(name + ": ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(name + " --help"), std::string::npos) << r.err;
  }
}

}  // namespace
