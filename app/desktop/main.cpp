// tessera: the game in a desktop window (SDL2, OpenGL ES 2). The frame loop lives here: the
// platform turns the window's events into notices and shows the frames' draw lists; this file
// passes the notices on to the app, steps it, and decides which frames need a new picture.
//
// Frames are paced at the game's target rate by vsync or by sleeping, never by a busy loop. With a
// frame count the app runs exactly that many frames on the exact 1/60 s clock (repeatable runs)
// and then ends; with a picture file as well, the last frame is read back and saved, and the
// frames are not paced (nobody is watching). With a script the window runs the headless
// driver's commands instead (see app/driver/Driver.h): every frame a command steps is one exact
// 1/60 s frame of this loop, drawn and shown, and `shot` reads back the frame on show.
#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/app/App.h"
#include "app/app/CommandLine.h"
#include "app/driver/Driver.h"
#include "app/driver/DriverHost.h"
#include "app/driver/TextState.h"
#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "engine/data/SqlitePrefsBackend.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"
#include "engine/services/Analytics.h"
#include "engine/services/DeviceServices.h"
#include "engine/services/LocalNotifications.h"
#include "game/content/AssetPath.h"
#include "game/gameplay/GameMode.h"
#include "game/screens/ScreenLoader.h"
#include "game/services/TransManager.h"
#include "platform/audio/ClipCache.h"
#include "platform/notify/DesktopNotifications.h"
#include "platform/sdl/SdlPlatform.h"

namespace {
using Platform::Sdl::EventTranslator;
namespace CommandLine = Tessera::CommandLine;
using Platform::Sdl::SdlPlatform;

constexpr double kFixedFrame = 1.0 / 60.0;
// While minimised nothing is drawn; the game still steps, ten times a second.
constexpr double kMinimisedWait = 0.1;

struct LoopOptions {
  std::int64_t frames = -1;    // ≥ 0: run exactly this many frames on the exact clock, then end
  std::string screenshotPath;  // with frames: the last frame's picture, as PNG
};

struct RunStats {
  // Whether each frame's CPU time is taken (for --stats): reading the process's CPU clock sums
  // every thread's, which costs a few microseconds, so a plain run leaves it out.
  bool timeFrames = false;
  std::int64_t frames = 0;
  std::int64_t framesDrawn = 0;  // frames whose picture changed and was drawn and presented
  std::int64_t listsBuilt = 0;   // frames in which something drawn may have changed: list built and hashed
  std::chrono::steady_clock::time_point firstFrameShown{};  // default when none was shown
  double wallSeconds = 0;                                   // of the frame loop
  // CPU time from a frame's start to its picture shown, the wait for the next frame left out:
  // the first frame's, and the largest of the frames after it (with its number, from 1). Taken
  // twice: on the game thread (the game's work and the GL calls; with LP_NUM_THREADS=0 llvmpipe
  // draws there too), and for the whole process, which adds every other thread's work in that
  // time: the GL driver's, the sound's and a worker still making clips.
  struct FrameCpu {
    double first = 0, worst = 0;
    std::int64_t worstFrame = 0;
    std::int64_t overBudget = 0;  // frames after the first above kFrameCpuBudget
  };
  static constexpr double kFrameCpuBudget = 0.010;
  FrameCpu thread, process;
};

double CpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The game thread's and the process's CPU clocks at a frame's start (zeros when not timed).
struct CpuMark {
  double thread = 0, process = 0;
};
CpuMark FrameCpuStart(const RunStats& s) {
  if (!s.timeFrames) return {};
  return {CpuSeconds(CLOCK_THREAD_CPUTIME_ID), CpuSeconds(CLOCK_PROCESS_CPUTIME_ID)};
}

void Count(RunStats::FrameCpu& f, std::int64_t frame, double cpu) {
  if (frame == 1) {
    f.first = cpu;
    return;
  }
  if (cpu > RunStats::kFrameCpuBudget) ++f.overBudget;
  if (cpu > f.worst) {
    f.worst = cpu;
    f.worstFrame = frame;
  }
}

// Counts a frame just done (s.frames of them so far) whose work began at `start`.
void CountFrameCpu(RunStats& s, const CpuMark& start) {
  if (!s.timeFrames) return;
  Count(s.thread, s.frames, CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - start.thread);
  Count(s.process, s.frames, CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - start.process);
}

void PrintStats(std::FILE* out, const RunStats& s, std::chrono::steady_clock::time_point started) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  const bool shown = s.firstFrameShown != std::chrono::steady_clock::time_point{};
  const double firstMs = shown ? std::chrono::duration<double, std::milli>(s.firstFrameShown - started).count() : -1;
  const double perFrameMs = s.frames > 0 ? cpu * 1000.0 / static_cast<double>(s.frames) : 0;
  const double share = s.wallSeconds > 0 ? 100.0 * cpu / s.wallSeconds : 0;
  std::fprintf(out, "frames %lld (%lld drawn, %lld lists built), loop %.2f s, cpu %.3f s (%.2f ms a frame, %.1f %% of one core), "
              "first frame %.0f ms, peak memory %.1f MB\n",
              static_cast<long long>(s.frames), static_cast<long long>(s.framesDrawn),
              static_cast<long long>(s.listsBuilt), s.wallSeconds, cpu, perFrameMs, share, firstMs,
              static_cast<double>(usage.ru_maxrss) / 1024.0);
  if (!s.timeFrames) return;
  std::fprintf(out,
               "frame cpu: game thread first %.2f ms, worst after it %.2f ms (frame %lld), %lld over %.0f ms; "
               "whole process first %.2f ms, worst after it %.2f ms (frame %lld), %lld over %.0f ms\n",
               s.thread.first * 1000.0, s.thread.worst * 1000.0, static_cast<long long>(s.thread.worstFrame),
               static_cast<long long>(s.thread.overBudget), RunStats::kFrameCpuBudget * 1000.0, s.process.first * 1000.0,
               s.process.worst * 1000.0, static_cast<long long>(s.process.worstFrame), static_cast<long long>(s.process.overBudget),
               RunStats::kFrameCpuBudget * 1000.0);
}

// The window's notices, passed on to the app. False when the app is to end.
bool PassOn(EventTranslator::Notice notice, Tessera::App& app, bool& redraw) {
  using Notice = EventTranslator::Notice;
  switch (notice) {
    case Notice::None: break;
    case Notice::Redraw: redraw = true; break;
    case Notice::FocusLost: app.Focus(false); break;
    case Notice::FocusGained: app.Focus(true); break;
    case Notice::Paused: app.Pause(true); break;
    case Notice::Resumed:
      app.Pause(false);
      redraw = true;
      break;
    case Notice::Quit:
      app.Quit();  // the focus notice (the autosave), then the store is written
      return false;
  }
  return true;
}

// Runs frames until the app ends (window closed, the game quits) or the frame count is done.
// False (with the reason) only when the picture asked for could not be taken.
bool Run(SdlPlatform& platform, Tessera::App& app, const LoopOptions& options, RunStats& stats,
         std::string* error) {
  const bool fixedClock = options.frames >= 0;
  const bool capture = fixedClock && !options.screenshotPath.empty();
  Platform::Sdl::FramePacer& pacer = platform.Pacer();
  Engine::DrawList list;
  const double started = SdlPlatform::Now();
  bool ok = true;
  bool redraw = true;
  std::uint64_t drawnSignature = 0;
  Platform::Sdl::Letterbox drawnGeometry;
  const bool timeFrames = stats.timeFrames;
  stats = {};
  stats.timeFrames = timeFrames;
  while (app.Running()) {
    if (fixedClock && stats.frames >= options.frames) break;
    pacer.SetTargetFrameRate(Engine::Time::targetFrameRate());
    const double realDelta = pacer.BeginFrame(SdlPlatform::Now());
    const CpuMark frameCpuStart = FrameCpuStart(stats);

    platform.UpdateGeometry(app.GetScene());
    EventTranslator::Notice notice;
    bool going = true;
    while (going && platform.PollNotice(notice)) going = PassOn(notice, app, redraw);
    if (!going || !app.Running()) break;
    const Platform::Sdl::Letterbox& geometry = platform.UpdateGeometry(app.GetScene());

    platform.Device().Update();
    app.Step(fixedClock ? kFixedFrame : realDelta);
    ++stats.frames;
    if (platform.Device().QuitRequested()) {
      // The game ended itself: an orderly end, focus notice first, then the store is flushed.
      app.Quit();
      break;
    }
    Engine::Scene* scene = app.GetScene();
    if (!scene) break;
    // Nothing that is drawn has changed since the list was last built: a new one would be the
    // same list (a still frame costs neither the walk of the scene nor its hash).
    const bool stale = list.Stale(*scene);

    const bool minimised = platform.Minimised();
    bool presented = false;
    if (minimised) {
      // Nothing to show, but off-screen render requests (a share picture) are still served; a
      // request moves the draw stamp.
      if (stale) {
        list.Build(*scene);
        ++stats.listsBuilt;
        if (!list.RenderRequests().empty()) platform.ServeRenderRequests(list);
      }
      redraw = true;
    } else if (capture || redraw || stale || geometry != drawnGeometry) {
      list.Build(*scene);
      ++stats.listsBuilt;
      // The same picture as the last one drawn is not drawn again. Everything the renderer draws
      // comes from the list, so its signature sees every change; a picture the window lost comes
      // back through the Redraw notice.
      const std::uint64_t signature = list.Signature();
      if (capture || redraw || signature != drawnSignature || geometry != drawnGeometry ||
          !list.RenderRequests().empty()) {
        platform.Draw(list, redraw);
        if (capture && stats.frames == options.frames) ok = platform.Capture(options.screenshotPath, error);
        platform.Present(stats.timeFrames);
        presented = true;
        ++stats.framesDrawn;
        drawnSignature = signature;
        drawnGeometry = geometry;
        redraw = false;
        if (stats.firstFrameShown == std::chrono::steady_clock::time_point{})
          stats.firstFrameShown = std::chrono::steady_clock::now();
      }
    }
    if (capture && stats.frames == options.frames && !presented) {
      if (error) *error = "the window is minimised: there is no picture to take";
      ok = false;
    }

    CountFrameCpu(stats, frameCpuStart);
    pacer.FramePresented(presented);
    if (minimised)
      SdlPlatform::Wait(kMinimisedWait);
    else if (!capture)
      SdlPlatform::Wait(pacer.SleepFor(SdlPlatform::Now()));
  }
  stats.wallSeconds = SdlPlatform::Now() - started;
  return ok;
}

// The driver's frames in the window: each polls the window, steps the app by exactly 1/60 s and
// draws and shows the frame. Closing the window ends the app in order, as the game's own quit does.
class WindowHost final : public Tessera::DriverHost {
public:
  WindowHost(SdlPlatform& platform, RunStats& stats) : platform_(platform), stats_(stats) {}

  void Frame(Tessera::App& app) override {
    const CpuMark cpuStart = FrameCpuStart(stats_);
    platform_.UpdateGeometry(app.GetScene());
    EventTranslator::Notice notice;
    bool redraw = false;
    while (platform_.PollNotice(notice)) {
      if (notice == EventTranslator::Notice::Quit) {
        closed_ = true;
        Engine::Services::Device().Quit();  // the driver ends the app after this frame
      } else {
        PassOn(notice, app, redraw);
      }
    }
    platform_.UpdateGeometry(app.GetScene());
    platform_.Device().Update();
    app.Step(kFixedFrame);
    ++stats_.frames;
    if (Draw(app)) {
      platform_.Present(stats_.timeFrames);
      ++stats_.framesDrawn;
      if (stats_.firstFrameShown == std::chrono::steady_clock::time_point{})
        stats_.firstFrameShown = std::chrono::steady_clock::now();
    }
    CountFrameCpu(stats_, cpuStart);
  }

  bool Shot(Tessera::App& app, Engine::Picture& out, std::string* error) override {
    // The frame on show, drawn once more into the back buffer and read from there.
    if (!Draw(app)) {
      if (error) *error = "the window is minimised: there is no picture to take";
      return false;
    }
    return platform_.ReadPicture(out, error);
  }

  bool Closed() const { return closed_; }

private:
  bool Draw(Tessera::App& app) {
    Engine::Scene* scene = app.GetScene();
    if (!scene) return false;
    list_.Build(*scene);  // a script's frames are all drawn: the list is built every time
    ++stats_.listsBuilt;
    if (platform_.Minimised()) {
      platform_.ServeRenderRequests(list_);
      return false;
    }
    platform_.Draw(list_);
    return true;
  }

  SdlPlatform& platform_;
  RunStats& stats_;
  Engine::DrawList list_;
  bool closed_ = false;
};

// The driver's protocol in the window: one command a line from `in`, one answer line each.
int RunScript(SdlPlatform& platform, std::istream& in, Tessera::Driver::Options options, RunStats& stats) {
  const double started = SdlPlatform::Now();
  WindowHost host(platform, stats);
  const Platform::Sdl::Letterbox& geometry = platform.UpdateGeometry(nullptr);
  options.host = &host;
  options.device = &platform.Device();
  options.screen = {static_cast<float>(geometry.width), static_cast<float>(geometry.height)};
  // The driver starts its services afresh; --analytics-fail holds for the script all the same.
  const bool primaryFails = Engine::Analytics::Local().PrimaryFails();
  Tessera::Driver driver(options);
  Engine::Analytics::Local().SetPrimaryFails(primaryFails);
  std::string line;
  while (!driver.Finished() && !host.Closed() && std::getline(in, line)) {
    const auto answer = driver.Run(line);
    if (answer.value("skipped", false)) continue;
    std::cout << Tessera::Driver::ToLine(answer) << std::endl;
  }
  driver.End();
  stats.wallSeconds = SdlPlatform::Now() - started;
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  Platform::Sdl::SdlPlatformOptions platformOptions;
  LoopOptions loopOptions;
  Tessera::AppOptions appOptions;
  std::string dataDir, language;
  std::optional<Zorvik::Plenthor::GameMode> mode;
  bool stats = false;
  std::string script;

  std::int64_t seed = -1;
  CommandLine::Parser parser("tessera", "Tessera, a block-placing puzzle game, in a window.", TESSERA_VERSION);
  parser.AddPath("--data-dir", dataDir,
                 "Keep the store (settings, scores, the saved game) in DIR\n(default: $XDG_DATA_HOME/tessera)")
      ->type_name("DIR");
  parser.AddPath("--assets", appOptions.assetsDir,
                 "Read the game's data files from DIR\n(default: $TESSERA_ASSETS, else ../share/tessera beside the program)")
      ->type_name("DIR");
  parser.App().add_option("--lang", language, "Play in that language this run (English, French, ...)")->type_name("NAME");
  parser.AddWholeNumber("--seed", seed, 0, 0xffffffffLL, "Seed every random generator (repeatable games)");
  Zorvik::Plenthor::GameMode modeChoice{};
  parser.AddMode("--mode", modeChoice, "Open the play screen of classic, plus, bomb, hexa or timer at once");
  parser.AddWholeNumber("--frames", loopOptions.frames, 0, 10000000, "Run exactly N frames of 1/60 s, then end");
  parser.AddPath("--screenshot", loopOptions.screenshotPath, "With --frames (default 60): save the last frame as a PNG picture")
      ->type_name("FILE");
  parser.AddPath("--script", script,
                 "Run the driver's commands from FILE (- for standard input) in the window, one\n"
                 "answer line each, as tessera-driver does (docs/driver.md); the store is kept in\n"
                 "memory unless --data-dir is given")
      ->type_name("FILE");
  auto readSize = [&platformOptions](const std::string& text) {
    // "540x960": two whole numbers from 64 to 8192.
    auto side = [](const std::string& digits, int& out) {
      if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
      out = std::stoi(digits);
      return out >= 64 && out <= 8192;
    };
    const auto x = text.find('x');
    int w = 0, h = 0;
    if (x == std::string::npos || !side(text.substr(0, x), w) || !side(text.substr(x + 1), h))
      throw CLI::ValidationError("--size", "needs WIDTHxHEIGHT in pixels, each from 64 to 8192 (540x960), not \"" + text + "\"");
    platformOptions.windowWidth = w;
    platformOptions.windowHeight = h;
  };
  parser.App().add_option_function<std::string>("--size", readSize, "The window's size in pixels (default 540x960)")->type_name("WxH");
  parser.AddFlag("--analytics-fail", [] { Engine::Analytics::Local().SetPrimaryFails(true); },
                 "The primary analytics client fails every report (tries the fallback)");
  parser.AddFlag("--stats", stats,
                 "At the end, print frames, CPU time, first-frame time, the worst frame's CPU time and peak memory "
                 "(with --script, on standard error)");
  parser.AddFlag("--verbose", [] { Engine::Log::SetEchoDebug(true); },
                 "Also print the debug lines (the window stack, the sound system's own messages)");
  parser.App().footer(
      "Pictures without a display: SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy tessera --frames 30 --screenshot shot.png");
  if (const auto status = parser.Parse(argc, argv)) return *status;
  if (parser.App().count("--mode") > 0) mode = modeChoice;
  const bool seeded = seed >= 0;
  if (seeded) appOptions.seed = static_cast<std::uint32_t>(seed);
  if (!script.empty() && (loopOptions.frames >= 0 || !loopOptions.screenshotPath.empty() || mode || seeded)) {
    std::cerr << "tessera: with --script the script steps the frames, seeds, plays and takes pictures "
                 "(frames, seed, play, shot): --frames, --screenshot, --mode and --seed go without it\n";
    return 2;
  }
  std::ifstream scriptFile;
  if (!script.empty() && script != "-") {
    scriptFile.open(script);
    if (!scriptFile) {
      std::cerr << "tessera: cannot read " << script << "\n";
      return 2;
    }
  }
  if (!loopOptions.screenshotPath.empty() && loopOptions.frames <= 0) loopOptions.frames = 60;
  // A script ends by itself too: at its end, or at exit.
  platformOptions.endsByItself = loopOptions.frames >= 0 || !script.empty();
  if (const char* fonts = std::getenv("TESSERA_FONTS"); fonts && *fonts) platformOptions.fontDir = fonts;
  // For measuring against: TESSERA_WHOLE_FRAMES=1 draws every frame whole.
  if (const char* whole = std::getenv("TESSERA_WHOLE_FRAMES"); whole && std::string(whole) == "1")
    platformOptions.redrawChangesOnly = false;
  platformOptions.clipCacheFolder = Platform::Audio::ClipCache::DefaultFolder();

  // Without its words every screen would be blank buttons: say where we looked, before a window opens.
  Zorvik::Plenthor::Content::SetAssetsDir(appOptions.assetsDir);
  if (const auto missing = Zorvik::Plenthor::Content::MissingAssetFiles(); !missing.empty()) {
    std::cerr << "tessera: " << Zorvik::Plenthor::Content::MissingAssetsMessage(missing) << "\n";
    return 1;
  }

  SdlPlatform platform(platformOptions);
  std::string error;
  if (!platform.Init(&error)) {
    std::cerr << "tessera: " << error << "\n";
    return 1;
  }

  if (!script.empty()) {
    Zorvik::Plus::TransManager::runLanguage = language;
    Tessera::Driver::Options driverOptions;
    driverOptions.dataDir = dataDir;
    driverOptions.assetsDir = appOptions.assetsDir;
    driverOptions.textState = Tessera::TextState;
    if (!platform.FinishStart(&error)) {
      std::cerr << "tessera: " << error << "\n";
      return 1;
    }
    RunStats scriptStats;
    scriptStats.timeFrames = stats;
    const int status = RunScript(platform, script == "-" ? std::cin : scriptFile, driverOptions, scriptStats);
    // Beside the answers, not among them: stdout is the driver's protocol.
    if (stats) PrintStats(stderr, scriptStats, started);
    return status;
  }

  const std::string storeFile = Tessera::StoreFilePath(dataDir);
  Engine::Prefs::Use(std::make_unique<Engine::SqlitePrefsBackend>(storeFile));
  appOptions.dataDir = std::filesystem::path(storeFile).parent_path().string();
  Engine::Services::Install(&platform.Device());
  Platform::Notify::DesktopNotifications notifications("Tessera", "tessera");
  Engine::LocalNotifications::InstallDisplay(&notifications);

  int status = 0;
  RunStats runStats;
  runStats.timeFrames = stats;
  {
    // For this run only; the language picked at start-up reads it (and stores nothing).
    Zorvik::Plus::TransManager::runLanguage = language;
    Tessera::App app(appOptions);
    app.Start();
    if (mode && !Zorvik::Plenthor::OpenPlayScreen(*mode)) Engine::Log::Error("the play screen could not be opened");

    // The renderer's GL half started beside all this (see SdlPlatform::Init); a failure there is
    // known now, before the first frame.
    if (!platform.FinishStart(&error) || !Run(platform, app, loopOptions, runStats, &error)) {
      std::cerr << "tessera: " << error << "\n";
      status = 1;
    }
    if (app.Running()) app.Quit();  // the focus notice, then the store is written
  }
  Engine::LocalNotifications::InstallDisplay(nullptr);
  Engine::Services::Install(nullptr);
  Engine::Prefs::Close();
  if (stats) PrintStats(stdout, runStats, started);
  return status;
}
