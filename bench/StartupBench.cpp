// Start-up and autosave: a cold start of the app, as the driver runs it, to the end of the first
// frame that shows the main screen (in-process, and the driver program as a whole process), and
// one focus-loss autosave of a game in progress, each with the in-memory store and a SQLite file.
// See docs/performance.md for the recorded figures.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "app/app/App.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/data/MemoryPrefsBackend.h"
#include "engine/data/Prefs.h"
#include "engine/data/SqlitePrefsBackend.h"
#include "engine/data/XmlDocument.h"
#include "engine/services/DeviceServices.h"
#include "engine/ui/Image.h"
#include "game/board/BlockData.h"
#include "game/board/BlockManager.h"
#include "game/gameplay/GameMode.h"
#include "game/gameplay/GamePlay.h"
#include "game/presentation/GameBlockColors.h"
#include "game/savegame/GameDataManager.h"
#include "game/screens/GameController.h"
#include "game/screens/ScreenLoader.h"
#include "platform/headless/HeadlessClock.h"
#include "platform/headless/HeadlessDevice.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace Zorvik::Plenthor;

constexpr double kFrame = Platform::Headless::HeadlessClock::kFrame;
constexpr int kMaxStartFrames = 10;  // the main screen is there from the first frame; more means it is not coming

enum class Store { memory = 0, sqlite = 1 };

const char* StoreName(Store store) { return store == Store::memory ? "memory" : "sqlite"; }

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "tessera-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  bool Ok() const { return !path_.empty(); }
  const fs::path& Path() const { return path_; }

  // Removes what is inside, so that the next run starts without a store file.
  bool Empty() const {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(path_, ec)) fs::remove_all(entry.path(), ec);
    return !ec && fs::is_empty(path_, ec);
  }

private:
  fs::path path_;
};

// The headless device and screen the driver gives the app, for as long as this lives.
class HeadlessPlatform {
public:
  HeadlessPlatform() {
    Engine::Log::SetEcho(false);
    Engine::Services::Install(&device_);
    Engine::Screen::SetSize(device_.screenSize.x, device_.screenSize.y);
  }
  ~HeadlessPlatform() { Engine::Services::Install(nullptr); }
  HeadlessPlatform(const HeadlessPlatform&) = delete;
  HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

private:
  Platform::Headless::HeadlessDevice device_;
};

// Opens the store as the driver does: in memory over `disk`, or the store file in `folder`.
void OpenStore(Store store, const fs::path& folder, const std::shared_ptr<Engine::PrefEntries>& disk) {
  if (store == Store::memory)
    Engine::Prefs::Use(std::make_unique<Engine::MemoryPrefsBackend>(disk));
  else
    Engine::Prefs::Use(std::make_unique<Engine::SqlitePrefsBackend>(Tessera::StoreFilePath(folder.string())));
}

bool MainScreenOpen() {
  const GameController* root = GameController::instance.Get();
  if (!root) return false;
  for (const std::string& name : root->WindowNames())
    if (name == "MainScreen") return true;
  return false;
}

// The first error line written since the last look, or empty; the buffer is emptied.
std::string TakeFirstError() {
  for (const Engine::LogLine& line : Engine::Log::Take())
    if (line.level == Engine::LogLevel::Error) return line.text;
  return {};
}

// From opening an empty store to the end of the first frame in which the main screen is on the
// window stack: the store (with the SQLite file: creating it and its table), the app, its main
// scene and that frame. The teardown and the removal of the file are not timed.
void BM_StartToMainScreen(benchmark::State& state) {
  const auto store = static_cast<Store>(state.range(0));
  HeadlessPlatform platform;
  TempFolder folder;
  if (!folder.Ok()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  Engine::Log::Clear();
  std::int64_t frames = 0;
  for (auto _ : state) {
    OpenStore(store, folder.Path(), std::make_shared<Engine::PrefEntries>());
    auto app = std::make_unique<Tessera::App>();
    app->Start();
    int f = 0;
    do {
      app->Step(kFrame);
      ++f;
    } while (!MainScreenOpen() && f < kMaxStartFrames);
    state.PauseTiming();
    const bool shown = MainScreenOpen();
    app->Kill();
    app.reset();
    Engine::Prefs::Close();
    const std::string error = TakeFirstError();
    std::string failure;
    if (!shown)
      failure = "the main screen did not open";
    else if (!error.empty())
      failure = "the start logged an error: " + error;
    else if (!folder.Empty())
      failure = "the store file could not be removed";
    if (!failure.empty()) {
      state.SkipWithError(failure.c_str());
      break;
    }
    frames += f;
    state.ResumeTiming();
  }
  state.SetLabel(StoreName(store));
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartToMainScreen)->Arg(static_cast<int>(Store::memory))->Arg(static_cast<int>(Store::sqlite))
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// The driver program, built next to this one, or empty when it is not there.
std::string DriverProgram() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const fs::path driver = self.parent_path() / "tessera-driver";
  return fs::is_regular_file(driver, ec) ? driver.string() : std::string();
}

// Runs `program` with `args`, standard output into `outFile`, and waits for it; its exit status,
// or -1 when it could not be run or did not exit by itself.
int Run(const std::string& program, const std::vector<std::string>& args, const fs::path& outFile) {
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether the driver answered the three commands, each with ok, the start with the app running.
bool AnsweredStart(const fs::path& outFile) {
  std::ifstream in(outFile);
  std::string line;
  std::vector<nlohmann::json> answers;
  while (std::getline(in, line)) {
    nlohmann::json answer = nlohmann::json::parse(line, nullptr, false);
    if (answer.is_discarded()) return false;
    answers.push_back(std::move(answer));
  }
  if (answers.size() != 3) return false;
  for (const auto& a : answers)
    if (!a.is_object() || a.value("ok", false) != true) return false;
  return answers[0].value("running", false);
}

// The whole driver process on `start`, `frames 1`, `exit`: loading the program, the start, one
// frame and the exit, as a script runner or a test harness pays for it. The driver's answers are
// checked, and its store folder removed, with the timing paused.
void BM_DriverProcessStart(benchmark::State& state) {
  const auto store = static_cast<Store>(state.range(0));
  const std::string program = DriverProgram();
  if (program.empty()) {
    state.SkipWithError("tessera-driver is not built next to tessera-bench");
    return;
  }
  TempFolder folder;
  if (!folder.Ok()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const fs::path script = folder.Path() / "start.txt", answers = folder.Path() / "answers.jsonl";
  const fs::path dataDir = folder.Path() / "data";
  std::ofstream(script) << "start\nframes 1\nexit\n";
  std::vector<std::string> args{"--script", script.string()};
  if (store == Store::sqlite) args.insert(args.end(), {"--data-dir", dataDir.string()});
  for (auto _ : state) {
    const int status = Run(program, args, answers);
    state.PauseTiming();
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    if (status != 0 || !AnsweredStart(answers) || ec) {
      state.SkipWithError(status != 0 ? "the driver did not exit with 0" : ec ? "the store folder could not be removed" : "the driver's answers were not all ok");
      break;
    }
    state.ResumeTiming();
  }
  state.SetLabel(StoreName(store));
}
BENCHMARK(BM_DriverProcessStart)->Arg(static_cast<int>(Store::memory))->Arg(static_cast<int>(Store::sqlite))
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// The board of a game in progress: 40 of the 100 cells, four in each row, none in a full line.
bool Filled(int r, int c) { return (r + 2 * c) % 5 < 2; }
// The board one placement earlier: two cells fewer.
bool FilledBefore(int r, int c) { return Filled(r, c) && !(r == 9 && c >= 6); }

// The classic play screen in the app, in a game with 40 filled cells written to the game document
// and both undo snapshots taken (the board two cells earlier, and now), over the given store.
class GameInProgress {
public:
  GameInProgress(Store store, const fs::path& folder) : disk_(std::make_shared<Engine::PrefEntries>()) {
    OpenStore(store, folder, disk_);
    Engine::Input::Reset();
    app_ = std::make_unique<Tessera::App>(Tessera::AppOptions{{}, 424242u, {}});
    app_->Start();
    app_->Step(kFrame);
    OpenPlayScreen(GameMode::classic);
    for (int i = 0; i < 40; ++i) app_->Step(kFrame);  // the tray's slide-in and the resume check are over
    Engine::Object* screen = FindPlayScreen();
    play_ = screen ? screen->GetComponent<GamePlay>() : nullptr;
    board_ = screen ? screen->GetComponentInChildren<BlockManager>() : nullptr;
    if (!play_ || !board_ || !GameDataManager::instance || !GameBlockColors::instance ||
        GameBlockColors::instance->DarkThemeBlockColorData.empty())
      return;
    GamePlay& play = *play_.Get();
    play.Score = 1240;
    play.BestScore = 3650;
    PaintBoard(FilledBefore);
    play.SaveBoardData();
    PaintBoard(Filled);
    play.SaveBoardData();
  }
  ~GameInProgress() {
    app_->Kill();
    app_.reset();
    Engine::Input::Reset();
    Engine::Prefs::Close();
  }
  GameInProgress(const GameInProgress&) = delete;
  GameInProgress& operator=(const GameInProgress&) = delete;

  Tessera::App& App() { return *app_; }

  // The board is as set up, the play screen is the top window and both snapshots are there.
  bool Ok() const {
    const GameController* root = GameController::instance.Get();
    const GameDataManager* data = GameDataManager::instance.Get();
    if (!play_ || !board_ || !root || !data || board_->BlockList.size() != 100) return false;
    int filled = 0;
    for (const BlockData& d : board_->BlockList) filled += d.isFilled ? 1 : 0;
    const auto names = root->WindowNames();
    return filled == 40 && !names.empty() && names.back() == "GamePlay" && !data->lastMoveData.empty() &&
           !data->currentMoveData.empty() && data->lastMoveData != data->currentMoveData;
  }

  // What the store now holds under `key`, read back from its disk: the memory store's own, or
  // the SQLite file through a connection of its own.
  std::string Stored(Store store, const fs::path& folder, const std::string& key) const {
    Engine::PrefEntries entries;
    if (store == Store::memory) {
      entries = *disk_;
    } else {
      Engine::SqlitePrefsBackend reader(Tessera::StoreFilePath(folder.string()));
      entries = reader.Load();
    }
    const auto it = entries.find(key);
    const std::string* text = it == entries.end() ? nullptr : std::get_if<std::string>(&it->second);
    return text ? *text : std::string();
  }

private:
  // Every cell as a placement or a clear leaves it (filled flag, look and game document).
  template <typename Pattern>
  void PaintBoard(Pattern filled) {
    const GamePlay& play = *play_.Get();
    const colorData& look = GameBlockColors::instance->DarkThemeBlockColorData[0];
    GameDataManager& data = *GameDataManager::instance.Get();
    for (BlockData& d : board_->BlockList) {
      Engine::Image* image = d.block.Get();
      if (!image) continue;
      d.isFilled = filled(d.rowId, d.columnId);
      image->SetSprite(d.isFilled ? look.Sprite : play.blockImage);
      image->SetColor(d.isFilled ? look.SpriteColor : play.blockColor);
      data.createBlockElement(d.rowId, d.columnId, image->GetColor(), image->GetSprite());
    }
  }

  std::shared_ptr<Engine::PrefEntries> disk_;
  std::unique_ptr<Tessera::App> app_;
  Engine::Handle<GamePlay> play_;
  Engine::Handle<BlockManager> board_;
};

// One focus-loss autosave: the document's fixed values, its serialisation, both keys set and the
// store flushed (with SQLite, one transaction written to the file). The focus comes back between
// iterations with the timing paused; after the last one, the stored game is read back from the
// store's disk and compared with the live document.
void BM_Autosave(benchmark::State& state) {
  const auto store = static_cast<Store>(state.range(0));
  HeadlessPlatform platform;
  TempFolder folder;
  if (!folder.Ok()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  GameInProgress game(store, folder.Path());
  if (!game.Ok()) {
    state.SkipWithError("the classic play screen could not be set up with 40 filled cells and both snapshots");
    return;
  }
  Engine::Log::Clear();
  for (auto _ : state) {
    game.App().Focus(false);
    state.PauseTiming();
    const bool written = !Engine::Prefs::HasPendingChanges();
    game.App().Focus(true);
    if (!written) {
      state.SkipWithError("the autosave left changes unwritten");
      break;
    }
    state.ResumeTiming();
  }
  const GameDataManager* data = GameDataManager::instance.Get();
  const std::string document = data ? data->GameDoc.Serialize() : std::string();
  const std::string stored = game.Stored(store, folder.Path(), "GameData");
  const std::string storedMove = game.Stored(store, folder.Path(), "lastMoveData");
  const auto parsed = Engine::XmlDocument::Parse(stored);
  const std::string error = TakeFirstError();
  if (!data || stored != document || storedMove != data->lastMoveData || !parsed ||
      !GameDataManager::CheckStoredGame(*parsed).empty() || !error.empty()) {
    state.SkipWithError("the stored game is not the live one, or the autosave logged an error");
    return;
  }
  state.SetLabel(StoreName(store));
  state.counters["GameData_bytes"] = static_cast<double>(stored.size());
  state.counters["lastMoveData_bytes"] = static_cast<double>(storedMove.size());
}
BENCHMARK(BM_Autosave)->Arg(static_cast<int>(Store::memory))->Arg(static_cast<int>(Store::sqlite))
    ->Unit(benchmark::kMicrosecond)->UseRealTime();

// One frame of the running game (the play screen at rest) in which the best score rises: the
// stored value is set and the frame's end writes it, one transaction. Arg 1: the same frame with
// nothing changed, which writes nothing. After the last iteration the value is read back from the
// store's disk.
void BM_FrameWithBestScoreWrite(benchmark::State& state) {
  const auto store = static_cast<Store>(state.range(0));
  const bool change = state.range(1) == 0;
  HeadlessPlatform platform;
  TempFolder folder;
  if (!folder.Ok()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  GameInProgress game(store, folder.Path());
  if (!game.Ok()) {
    state.SkipWithError("the classic play screen could not be set up");
    return;
  }
  game.App().Step(kFrame);
  const std::int64_t writesBefore = Engine::Prefs::WriteCount();
  std::int32_t best = 3650;
  for (auto _ : state) {
    if (change) Engine::Prefs::SetInt("bestscore_classic", ++best);
    game.App().Step(kFrame);
  }
  const std::int64_t writes = Engine::Prefs::WriteCount() - writesBefore;
  if (Engine::Prefs::HasPendingChanges() || writes != (change ? static_cast<std::int64_t>(state.iterations()) : 0)) {
    state.SkipWithError("not one transaction per changed frame, or one in a frame that changed nothing");
    return;
  }
  if (change && store == Store::sqlite) {
    Engine::SqlitePrefsBackend reader(Tessera::StoreFilePath(folder.Path().string()));
    const Engine::PrefEntries entries = reader.Load();
    const auto it = entries.find("bestscore_classic");
    if (it == entries.end() || it->second != Engine::PrefValue(best)) {
      state.SkipWithError("the best score on the disk is not the last one written");
      return;
    }
  }
  state.SetLabel(std::string(StoreName(store)) + (change ? ", best score written" : ", nothing changed"));
}
BENCHMARK(BM_FrameWithBestScoreWrite)
    ->Args({static_cast<int>(Store::memory), 0})->Args({static_cast<int>(Store::sqlite), 0})
    ->Args({static_cast<int>(Store::sqlite), 1})->Unit(benchmark::kMicrosecond)->UseRealTime();

// What a settled move adds to store the game: the autosave's write of the document
// (GameDataManager::StoreGame: fixed values, serialised, both keys set) and the flush at the end
// of the move's frame. The board save before it is not timed (every move had it before).
void BM_StoreAfterAMove(benchmark::State& state) {
  const auto store = static_cast<Store>(state.range(0));
  HeadlessPlatform platform;
  TempFolder folder;
  if (!folder.Ok()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  GameInProgress game(store, folder.Path());
  GameDataManager* data = GameDataManager::instance.Get();
  if (!game.Ok() || !data) {
    state.SkipWithError("the classic play screen could not be set up");
    return;
  }
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    data->SetFixed("currentScore", "score", std::to_string(1240 + 10 * ++n));  // a move changed the game
    state.ResumeTiming();
    data->StoreGame();
    Engine::Prefs::FlushWhenDue(0);
  }
  if (Engine::Prefs::HasPendingChanges() || game.Stored(store, folder.Path(), "GameData") != Engine::Prefs::GetString("GameData")) {
    state.SkipWithError("the stored game is not the live one");
    return;
  }
  state.SetLabel(StoreName(store));
}
BENCHMARK(BM_StoreAfterAMove)->Arg(static_cast<int>(Store::memory))->Arg(static_cast<int>(Store::sqlite))
    ->Unit(benchmark::kMicrosecond)->UseRealTime();

// A flush while another program holds the store's write lock: it gives up after its short wait
// and the changes stay pending, instead of freezing the frame.
void BM_FlushAgainstAHeldLock(benchmark::State& state) {
  TempFolder folder;
  if (!folder.Ok()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string path = Tessera::StoreFilePath(folder.Path().string());
  Engine::Log::SetEcho(false);
  Engine::Prefs::Use(std::make_unique<Engine::SqlitePrefsBackend>(path));
  Engine::Prefs::SetInt("bestscore_classic", 1);
  Engine::Prefs::Flush();
  sqlite3* other = nullptr;
  sqlite3_open(path.c_str(), &other);
  if (sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    state.SkipWithError("the lock could not be taken");
    sqlite3_close(other);
    Engine::Prefs::Close();
    return;
  }
  bool wrote = false;
  for (auto _ : state) {
    Engine::Prefs::SetInt("bestscore_classic", 2);
    wrote = Engine::Prefs::Flush() || wrote;
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  const bool later = Engine::Prefs::Flush();
  Engine::Prefs::Close();
  Engine::Log::Clear();
  if (wrote || !later) state.SkipWithError("the flush went through the lock, or not after it");
}
BENCHMARK(BM_FlushAgainstAHeldLock)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
