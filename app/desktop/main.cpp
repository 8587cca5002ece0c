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
#include "app/driver/Driver.h"
#include "app/driver/DriverHost.h"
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
#include "platform/notify/DesktopNotifications.h"
#include "platform/sdl/SdlPlatform.h"

namespace {
using Platform::Sdl::EventTranslator;
using Platform::Sdl::SdlPlatform;

const char* kVersion = "tessera " TESSERA_VERSION;
constexpr double kFixedFrame = 1.0 / 60.0;
// While minimised nothing is drawn; the game still steps, ten times a second.
constexpr double kMinimisedWait = 0.1;

struct LoopOptions {
  std::int64_t frames = -1;    // ≥ 0: run exactly this many frames on the exact clock, then end
  std::string screenshotPath;  // with frames: the last frame's picture, as PNG
};

struct RunStats {
  std::int64_t frames = 0;
  std::int64_t framesDrawn = 0;  // frames whose picture changed and was drawn and presented
  std::chrono::steady_clock::time_point firstFrameShown{};  // default when none was shown
  double wallSeconds = 0;                                   // of the frame loop
};

void Usage(std::ostream& out) {
  out << "usage: tessera [options]\n"
         "  --data-dir DIR     keep the store (settings, scores, the saved game) in DIR\n"
         "                     (default: $XDG_DATA_HOME/tessera, usually ~/.local/share/tessera)\n"
         "  --assets DIR       read the game's data files from DIR (default: ../share/tessera\n"
         "                     beside the program, or $TESSERA_ASSETS)\n"
         "  --lang NAME        play in that language this run (English, French, ...)\n"
         "  --seed N           seed every random generator (repeatable games)\n"
         "  --mode MODE        open the play screen of classic, plus, bomb, hexa or timer at once\n"
         "  --frames N         run exactly N frames of 1/60 s, then end\n"
         "  --screenshot FILE  with --frames (default 60): save the last frame as a PNG picture\n"
         "  --script FILE      run the driver's commands from FILE (- for standard input) in the window,\n"
         "                     one answer line each, as tessera-driver does (docs/driver.md); the store\n"
         "                     is kept in memory unless --data-dir is given\n"
         "  --size WxH         the window's size in pixels (default 540x960)\n"
         "  --analytics-fail   the primary analytics client fails every report (tries the fallback)\n"
         "  --stats            at the end, print frames, CPU time, first-frame time and peak memory\n"
         "  --help, --version\n"
         "Pictures without a display: SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy tessera --frames 30 "
         "--screenshot shot.png\n";
}

bool ParseCount(const std::string& text, std::int64_t max, std::int64_t& out) {
  if (text.empty() || text.size() > 12) return false;
  std::int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > max) return false;
  out = v;
  return true;
}

// "540x960": two whole numbers from 64 to 8192.
bool ParseSize(const std::string& text, int& w, int& h) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  std::int64_t a = 0, b = 0;
  if (!ParseCount(text.substr(0, x), 8192, a) || !ParseCount(text.substr(x + 1), 8192, b) || a < 64 || b < 64) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

void PrintStats(const RunStats& s, std::chrono::steady_clock::time_point started) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  const bool shown = s.firstFrameShown != std::chrono::steady_clock::time_point{};
  const double firstMs = shown ? std::chrono::duration<double, std::milli>(s.firstFrameShown - started).count() : -1;
  const double perFrameMs = s.frames > 0 ? cpu * 1000.0 / static_cast<double>(s.frames) : 0;
  const double share = s.wallSeconds > 0 ? 100.0 * cpu / s.wallSeconds : 0;
  std::printf("frames %lld (%lld drawn), loop %.2f s, cpu %.3f s (%.2f ms a frame, %.1f %% of one core), "
              "first frame %.0f ms, peak memory %.1f MB\n",
              static_cast<long long>(s.frames), static_cast<long long>(s.framesDrawn), s.wallSeconds, cpu, perFrameMs, share, firstMs,
              static_cast<double>(usage.ru_maxrss) / 1024.0);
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
  stats = {};
  while (app.Running()) {
    if (fixedClock && stats.frames >= options.frames) break;
    pacer.SetTargetFrameRate(Engine::Time::targetFrameRate());
    const double realDelta = pacer.BeginFrame(SdlPlatform::Now());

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
    list.Build(*scene);

    const bool minimised = platform.Minimised();
    bool presented = false;
    if (minimised) {
      // Nothing to show, but off-screen render requests (a share picture) are still served.
      if (!list.RenderRequests().empty()) platform.ServeRenderRequests(list);
      redraw = true;
    } else {
      // The same picture as the last one drawn is not drawn again. Everything the renderer draws
      // comes from the list, so its signature sees every change; a picture the window lost comes
      // back through the Redraw notice.
      const std::uint64_t signature = list.Signature();
      if (capture || redraw || signature != drawnSignature || geometry != drawnGeometry ||
          !list.RenderRequests().empty()) {
        platform.Draw(list);
        if (capture && stats.frames == options.frames) ok = platform.Capture(options.screenshotPath, error);
        platform.Present();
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
  explicit WindowHost(SdlPlatform& platform) : platform_(platform) {}

  void Frame(Tessera::App& app) override {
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
    if (Draw(app)) platform_.Present();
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
    list_.Build(*scene);
    if (platform_.Minimised()) {
      platform_.ServeRenderRequests(list_);
      return false;
    }
    platform_.Draw(list_);
    return true;
  }

  SdlPlatform& platform_;
  Engine::DrawList list_;
  bool closed_ = false;
};

// The driver's protocol in the window: one command a line from `in`, one answer line each.
int RunScript(SdlPlatform& platform, std::istream& in, Tessera::Driver::Options options) {
  WindowHost host(platform);
  const Platform::Sdl::Letterbox& geometry = platform.UpdateGeometry(nullptr);
  options.host = &host;
  options.device = &platform.Device();
  options.screen = {static_cast<float>(geometry.width), static_cast<float>(geometry.height)};
  Tessera::Driver driver(options);
  std::string line;
  while (!driver.Finished() && !host.Closed() && std::getline(in, line)) {
    const auto answer = driver.Run(line);
    if (answer.value("skipped", false)) continue;
    std::cout << Tessera::Driver::ToLine(answer) << std::endl;
  }
  driver.End();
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
  bool seeded = false;

  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&](const char* what) -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "tessera: " << a << " needs " << what << "\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--data-dir") {
      dataDir = next("a folder");
      if (dataDir.empty()) {
        std::cerr << "tessera: --data-dir needs a folder\n";
        return 2;
      }
    } else if (a == "--assets") {
      appOptions.assetsDir = next("a folder");
    } else if (a == "--lang") {
      language = next("a language name");
    } else if (a == "--seed") {
      std::int64_t seed = 0;
      if (!ParseCount(next("a number"), 0xffffffffLL, seed)) {
        std::cerr << "tessera: --seed needs a whole number from 0 to 4294967295\n";
        return 2;
      }
      appOptions.seed = static_cast<std::uint32_t>(seed);
      seeded = true;
    } else if (a == "--frames") {
      std::int64_t frames = 0;
      if (!ParseCount(next("a number"), 10000000LL, frames)) {
        std::cerr << "tessera: --frames needs a whole number of frames (at most 10000000)\n";
        return 2;
      }
      loopOptions.frames = frames;
    } else if (a == "--screenshot") {
      loopOptions.screenshotPath = next("a file name");
    } else if (a == "--mode") {
      const std::string name = next("a mode");
      Zorvik::Plenthor::GameMode m;
      if (!Zorvik::Plenthor::ParseGameMode(name, m)) {
        std::cerr << "tessera: unknown mode " << name << "; the modes are classic, plus, bomb, hexa and timer\n";
        return 2;
      }
      mode = m;
    } else if (a == "--script") {
      script = next("a file, or - for standard input");
      if (script.empty()) {
        std::cerr << "tessera: --script needs a file, or - for standard input\n";
        return 2;
      }
    } else if (a == "--size") {
      if (!ParseSize(next("a size"), platformOptions.windowWidth, platformOptions.windowHeight)) {
        std::cerr << "tessera: --size needs WIDTHxHEIGHT in pixels, each from 64 to 8192 (540x960)\n";
        return 2;
      }
    } else if (a == "--analytics-fail") {
      Engine::Analytics::Local().SetPrimaryFails(true);
    } else if (a == "--stats") {
      stats = true;
    } else if (a == "--help" || a == "-h") {
      Usage(std::cout);
      return 0;
    } else if (a == "--version") {
      std::cout << kVersion << "\n";
      return 0;
    } else {
      std::cerr << "tessera: unknown option " << a << "\n";
      Usage(std::cerr);
      return 2;
    }
  }
  if (!script.empty() && (loopOptions.frames >= 0 || !loopOptions.screenshotPath.empty() || mode || seeded || stats)) {
    std::cerr << "tessera: with --script the script steps the frames, seeds, plays and takes pictures "
                 "(frames, seed, play, shot): --frames, --screenshot, --mode, --seed and --stats go without it\n";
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
    const int status = RunScript(platform, script == "-" ? std::cin : scriptFile, driverOptions);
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
  {
    // For this run only; the language picked at start-up reads it (and stores nothing).
    Zorvik::Plus::TransManager::runLanguage = language;
    Tessera::App app(appOptions);
    app.Start();
    if (mode && !Zorvik::Plenthor::OpenPlayScreen(*mode)) Engine::Log::Error("the play screen could not be opened");

    if (!Run(platform, app, loopOptions, runStats, &error)) {
      std::cerr << "tessera: " << error << "\n";
      status = 1;
    }
    if (app.Running()) app.Quit();  // the focus notice, then the store is written
  }
  Engine::LocalNotifications::InstallDisplay(nullptr);
  Engine::Services::Install(nullptr);
  Engine::Prefs::Close();
  if (stats) PrintStats(runStats, started);
  return status;
}
