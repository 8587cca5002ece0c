// tessera: the game in a desktop window (SDL2, OpenGL ES 2).
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/app/App.h"
#include "engine/core/Log.h"
#include "engine/data/Localization.h"
#include "engine/data/Prefs.h"
#include "engine/data/SqlitePrefsBackend.h"
#include "engine/services/Analytics.h"
#include "engine/services/DeviceServices.h"
#include "game/gameplay/GameMode.h"
#include "game/screens/ScreenLoader.h"
#include "platform/sdl/SdlPlatform.h"

namespace {
const char* kVersion = "tessera 0.1.0";

void Usage(std::ostream& out) {
  out << "usage: tessera [options]\n"
         "  --data-dir DIR     keep the store (settings, scores, the saved game) in DIR\n"
         "                     (default: $XDG_DATA_HOME/tessera, usually ~/.local/share/tessera)\n"
         "  --lang NAME        play in that language (English, French, German, ...)\n"
         "  --seed N           seed every random generator (repeatable games)\n"
         "  --mode MODE        open the play screen of classic, plus, bomb, hexa or timer at once\n"
         "  --frames N         run exactly N frames of 1/60 s, then end\n"
         "  --screenshot FILE  with --frames (default 60): save the last frame as a PNG picture\n"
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

void PrintStats(const Engine::Sdl::SdlRunStats& s, std::chrono::steady_clock::time_point started) {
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
}  // namespace

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  Engine::Sdl::SdlPlatformOptions platformOptions;
  Tessera::AppOptions appOptions;
  std::string dataDir, language;
  std::optional<Zorvik::Plenthor::GameMode> mode;
  bool stats = false;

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
    } else if (a == "--lang") {
      language = next("a language name");
    } else if (a == "--seed") {
      std::int64_t seed = 0;
      if (!ParseCount(next("a number"), 0xffffffffLL, seed)) {
        std::cerr << "tessera: --seed needs a whole number from 0 to 4294967295\n";
        return 2;
      }
      appOptions.seed = static_cast<std::uint32_t>(seed);
    } else if (a == "--frames") {
      std::int64_t frames = 0;
      if (!ParseCount(next("a number"), 10000000LL, frames)) {
        std::cerr << "tessera: --frames needs a whole number of frames (at most 10000000)\n";
        return 2;
      }
      platformOptions.frames = frames;
    } else if (a == "--screenshot") {
      platformOptions.screenshotPath = next("a file name");
    } else if (a == "--mode") {
      const std::string name = next("a mode");
      Zorvik::Plenthor::GameMode m;
      if (!Zorvik::Plenthor::ParseGameMode(name, m)) {
        std::cerr << "tessera: unknown mode " << name << "; the modes are classic, plus, bomb, hexa and timer\n";
        return 2;
      }
      mode = m;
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
  if (!platformOptions.screenshotPath.empty() && platformOptions.frames <= 0) platformOptions.frames = 60;
  if (const char* fonts = std::getenv("TESSERA_FONTS"); fonts && *fonts) platformOptions.fontDir = fonts;

  Engine::Sdl::SdlPlatform platform(platformOptions);
  std::string error;
  if (!platform.Init(&error)) {
    std::cerr << "tessera: " << error << "\n";
    return 1;
  }

  const std::string storeFile = Tessera::StoreFilePath(dataDir);
  Engine::Prefs::Use(std::make_unique<Engine::SqlitePrefsBackend>(storeFile));
  appOptions.dataDir = std::filesystem::path(storeFile).parent_path().string();
  Engine::Services::Install(&platform.Device());

  int status = 0;
  {
    Tessera::App app(appOptions);
    app.Start();
    if (!language.empty() && !Engine::Localization::SetLanguage(language))
      Engine::Log::Error("unknown language " + language + "; staying with " + Engine::Localization::CurrentLanguage());
    if (mode && !Zorvik::Plenthor::OpenPlayScreen(*mode)) Engine::Log::Error("the play screen could not be opened");

    if (!platform.Run(app, &error)) {
      std::cerr << "tessera: " << error << "\n";
      status = 1;
    }
    if (app.Running()) app.Quit();  // the focus notice, then the store is written
  }
  Engine::Services::Install(nullptr);
  Engine::Prefs::Close();
  if (stats) PrintStats(platform.Stats(), started);
  return status;
}
