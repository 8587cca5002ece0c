// The driver process is killed at random moments of play, over and over on the same store: each
// time, the store must open undamaged, hold either no game or a whole one, and the next start
// must resume exactly that game (board, score, tray) or open fresh, never a mix of two.
// The moments come from a fixed seed; a kill may land between two commands or in the middle of one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/driver/Driver.h"
#include "engine/data/NumberText.h"
#include "engine/data/SqlitePrefsBackend.h"
#include "game/board/BlockManager.h"
#include "game/board/BlockTrayManager.h"
#include "game/gameplay/GamePlay.h"
#include "game/savegame/GameDataManager.h"
#include "tests/support/DriverSteps.h"

using Tessera::Driver;
using Tessera::Testing::Ok;
using namespace Zorvik::Plenthor;
namespace fs = std::filesystem;

namespace {

constexpr int kTrials = 40;

// TESSERA_KILL_TRIALS=N runs a longer series (docs/reliability.md).
int Trials() {
  int n = 0;
  const char* given = std::getenv("TESSERA_KILL_TRIALS");
  return given && Engine::NumberText::ParseInt(given, n) && n > 0 ? n : kTrials;
}
constexpr unsigned kSeed = 20261224u;

// The driver binary as a child process, spoken to through pipes.
class DriverProcess {
public:
  explicit DriverProcess(const fs::path& dataDir) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      const int devnull = ::open("/dev/null", O_WRONLY);
      ::dup2(devnull, 2);
      ::close(in[1]);
      ::close(out[0]);
      ::execl(TESSERA_DRIVER_PATH, TESSERA_DRIVER_PATH, "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    toDriver_ = ::fdopen(in[1], "w");
    fromDriver_ = ::fdopen(out[0], "r");
  }
  ~DriverProcess() { Kill(); }
  DriverProcess(const DriverProcess&) = delete;
  DriverProcess& operator=(const DriverProcess&) = delete;

  bool Send(const std::string& line) {
    if (!toDriver_) return false;
    std::fputs((line + "\n").c_str(), toDriver_);
    return std::fflush(toDriver_) == 0;
  }
  // The answer to the last command sent, or nothing when the driver is gone.
  std::optional<nlohmann::json> Answer() {
    if (!fromDriver_) return std::nullopt;
    std::string line;
    for (int c; (c = std::fgetc(fromDriver_)) != EOF && c != '\n';) line += static_cast<char>(c);
    if (line.empty()) return std::nullopt;
    return nlohmann::json::parse(line, nullptr, false);
  }
  std::optional<nlohmann::json> Run(const std::string& line) {
    if (!Send(line)) return std::nullopt;
    return Answer();
  }
  void Kill() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    if (toDriver_) std::fclose(toDriver_);
    if (fromDriver_) std::fclose(fromDriver_);
    toDriver_ = fromDriver_ = nullptr;
  }

private:
  pid_t pid_ = -1;
  std::FILE* toDriver_ = nullptr;
  std::FILE* fromDriver_ = nullptr;
};

// The store files as they stand, copied so that a look does not change the original.
void CopyStore(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(from))
    if (entry.path().filename().string().rfind("tessera.db", 0) == 0) fs::copy_file(entry.path(), to / entry.path().filename());
}

// What a stored game says about the board, the score and the tray.
struct StoredGame {
  std::map<std::pair<int, int>, Engine::Color> cells;
  int score = 0;
  std::vector<std::string> tray;
};

StoredGame Read(const Engine::XmlDocument& doc) {
  StoredGame game;
  const Engine::XmlElement root = doc.Root();
  for (const Engine::XmlElement& b : root.Children("block")) {
    int r = 0, c = 0;
    Engine::Color color{0, 0, 0, 1};
    Engine::NumberText::ParseInt(b.Attribute("row"), r);
    Engine::NumberText::ParseInt(b.Attribute("col"), c);
    Engine::NumberText::ParseFloat(b.Child("color").Attribute("r"), color.r);
    Engine::NumberText::ParseFloat(b.Child("color").Attribute("g"), color.g);
    Engine::NumberText::ParseFloat(b.Child("color").Attribute("b"), color.b);
    game.cells[{r, c}] = color;
  }
  Engine::NumberText::ParseInt(root.Child("currentScore").Attribute("score"), game.score);
  for (int s = 1; s <= 3; ++s) game.tray.push_back(root.Child("suggestedObject" + std::to_string(s)).Attribute("objectName"));
  return game;
}

std::string SomeGame(std::mt19937& random) {
  static const char* const kModes[] = {"classic", "plus", "bomb", "hexa", "timer"};
  return std::string("play ") + kModes[std::uniform_int_distribution<int>(0, 4)(random)];
}

// One moment of play, drawn from the generator.
std::string SomeCommand(std::mt19937& random) {
  switch (std::uniform_int_distribution<int>(0, 11)(random)) {
    case 0: return SomeGame(random);
    case 1:
    case 2:
    case 3: return "focus 0";
    case 4: return "wait 0.3";
    case 5: return "discard " + std::to_string(std::uniform_int_distribution<int>(1, 3)(random));
    default: {
      std::uniform_int_distribution<int> cell(0, 9);
      return "place " + std::to_string(std::uniform_int_distribution<int>(1, 3)(random)) + " " + std::to_string(cell(random)) +
             " " + std::to_string(cell(random));
    }
  }
}

}  // namespace

TEST(ScenarioKill, EveryKillLeavesAWholeStoredGameOrNoneAndTheNextStartResumesExactlyThat) {
  const fs::path base = fs::path(::testing::TempDir()) / ("tessera-kill-" + std::to_string(::getpid()));
  const fs::path store = base / "store", look = base / "look";
  fs::remove_all(base);
  fs::create_directories(store);
  ::signal(SIGPIPE, SIG_IGN);  // a command sent to a driver that is gone fails instead of ending us
  std::mt19937 random(kSeed);
  int resumed = 0, fresh = 0;

  const int trials = Trials();
  for (int trial = 0; trial < trials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    {
      DriverProcess driver(store);
      ASSERT_TRUE(driver.Run("seed " + std::to_string(trial + 1)).has_value());
      ASSERT_TRUE(driver.Run("start").has_value());
      driver.Run("wait 0.5");  // a stored game is resumed by now
      // Without one, a game of some mode: the kills are to land in play.
      const auto dump = driver.Run("dump");
      ASSERT_TRUE(dump.has_value());
      if (Tessera::Testing::Screens(*dump) != Tessera::Testing::Names{"GamePlay"}) driver.Run(SomeGame(random));
      const int commands = std::uniform_int_distribution<int>(1, 25)(random);
      for (int i = 0; i < commands; ++i) {
        const std::string command = SomeCommand(random);
        driver.Run(command);
        if (command == "focus 0") driver.Run("focus 1");  // the app comes back (and may go again)
      }
      // Sometimes mid-command: the kill may land in a frame, a placement or a flush.
      if (std::uniform_int_distribution<int>(0, 1)(random) == 1) driver.Send(SomeCommand(random));
      driver.Kill();
    }

    // The store as the kill left it: undamaged, with no game or a whole one.
    CopyStore(store, look);
    std::string storedText;
    {
      Engine::SqlitePrefsBackend backend((look / "tessera.db").string());
      const Engine::PrefEntries entries = backend.Load();
      ASSERT_TRUE(backend.IsOpen());
      EXPECT_EQ(backend.SetAsidePath(), "") << "the kill damaged the store";
      if (const auto it = entries.find("GameData"); it != entries.end())
        if (const auto* text = std::get_if<std::string>(&it->second)) storedText = *text;
    }
    std::optional<StoredGame> stored;
    if (!storedText.empty()) {
      std::string why;
      const auto doc = GameDataManager::ReadDocument(storedText, why);
      ASSERT_TRUE(doc.has_value()) << "a half-written game: " << why;
      ASSERT_EQ(GameDataManager::CheckStoredGame(*doc), "");
      stored = Read(*doc);
    }

    // The next start over that copy: exactly the stored game, or a fresh start.
    Driver::Options options;
    options.dataDir = look.string();
    Driver next(options);
    Ok(next, "start");
    Ok(next, "wait 0.5");
    const GamePlay* play = GamePlay::instance.Get();
    const bool resumable = stored && stored->score > 0 && !stored->cells.empty();
    ASSERT_EQ(play != nullptr, resumable);
    if (!resumable) {
      ++fresh;
      continue;
    }
    ++resumed;
    EXPECT_EQ(play->Score, stored->score);
    const BlockManager* board = BlockManager::instance.Get();
    ASSERT_NE(board, nullptr);
    for (const BlockData& cell : board->BlockList) {
      const auto it = stored->cells.find({cell.rowId, cell.columnId});
      const bool filled = it != stored->cells.end() && !board->IsEmptyColor(it->second);
      EXPECT_EQ(cell.isFilled, filled) << "cell " << cell.rowId << "," << cell.columnId;
    }
    const BlockTrayManager* tray = BlockTrayManager::instance.Get();
    ASSERT_NE(tray, nullptr);
    if (stored->tray != std::vector<std::string>{"", "", ""})
      for (int s = 1; s <= 3; ++s) {
        const Engine::Object* piece = tray->PieceIn(s);
        EXPECT_EQ(piece ? BlockTrayManager::StripClone(piece->Name()) : std::string(), stored->tray[static_cast<std::size_t>(s - 1)])
            << "slot " << s;
      }
  }
  // The seed gives both kinds of moment.
  EXPECT_GT(resumed, 0);
  EXPECT_GT(fresh, 0);
  std::printf("kill trials: %d, then resumed %d, fresh %d\n", trials, resumed, fresh);
  fs::remove_all(base);
}
