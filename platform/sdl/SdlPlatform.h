#pragma once
// The desktop window: SDL2 with an OpenGL ES 2.0 context, the renderer, the sound device and the
// frame loop that runs the app. Pointer input is letterboxed onto the game's picture (see
// Letterbox.h, EventTranslator.h); frames are paced at the game's target rate by vsync or by
// sleeping, never by a busy loop.
//
// With a frame count the app runs exactly that many frames on the exact 1/60 s clock (repeatable
// runs) and then ends; with a picture file as well, the last frame is read back and saved, and the
// frames are not paced (nobody is watching).
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/sdl/EventTranslator.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/SdlDevice.h"

namespace Tessera {
class App;
}

namespace Engine::Gles {
class Renderer;
}

namespace Engine::Sdl {

struct SdlPlatformOptions {
  int windowWidth = 540, windowHeight = 960;
  std::string fontDir;         // empty: the renderer's default (Debian's DejaVu fonts)
  std::int64_t frames = -1;    // ≥ 0: run exactly this many frames on the exact clock, then end
  std::string screenshotPath;  // with frames: the last frame's picture, as PNG
};

struct SdlRunStats {
  std::int64_t frames = 0;
  std::int64_t framesDrawn = 0;  // frames whose picture changed and was drawn and presented
  std::chrono::steady_clock::time_point firstFrameShown{};  // default when none was shown
  double wallSeconds = 0;                                   // of the frame loop
};

class SdlPlatform {
public:
  explicit SdlPlatform(SdlPlatformOptions options);
  ~SdlPlatform();
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // SDL, the window, the GL ES 2 context, the renderer (fonts, GL features) and the sound.
  // False with a message for the person: what is missing and what to install.
  bool Init(std::string* error);

  SdlDevice& Device() { return device_; }
  // Measures the window and sets Engine::Screen to the viewport's size in pixels when it changed.
  const Letterbox& UpdateGeometry(const Scene* scene);

  // Runs frames until the app ends (window closed, the game quits) or the frame count is done.
  // False (with the reason) only when the picture asked for could not be taken.
  bool Run(Tessera::App& app, std::string* error);

  const SdlRunStats& Stats() const { return stats_; }
  bool VsyncOn() const { return vsync_; }

private:
  static double Now();
  bool Capture(std::string* error);
  void Shutdown();

  SdlPlatformOptions options_;
  SdlDevice device_;
  EventTranslator translator_;
  FramePacer pacer_;
  Letterbox geometry_;
  bool haveGeometry_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<Gles::Renderer> renderer_;
  bool videoInitialised_ = false;
  bool vsync_ = false;
  SdlRunStats stats_;
};

}  // namespace Engine::Sdl
