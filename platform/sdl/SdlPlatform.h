#pragma once
// The desktop window: SDL2 with an OpenGL ES 2.0 context, the renderer and the sound device.
// It knows the engine and nothing above it: the program's frame loop (app/desktop/main.cpp) asks
// it for the window's notices, hands it the frame's draw list to show, and paces itself with its
// FramePacer. Pointer input is letterboxed onto the game's picture (see Letterbox.h,
// EventTranslator.h).
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "engine/media/Picture.h"
#include "platform/sdl/EventTranslator.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/ScreenCopyWarmUpThread.h"
#include "platform/sdl/SdlDevice.h"

namespace Engine {
class DrawList;
class Scene;
}  // namespace Engine

namespace Platform::Gles {
class Renderer;
}

namespace Platform::Sdl {

struct SdlPlatformOptions {
  int windowWidth = 540, windowHeight = 960;
  std::string fontDir;  // empty: the renderer's default (Debian's DejaVu fonts)
  // A run that ends by itself (a number of frames) may use SDL's offscreen or dummy video driver;
  // an interactive one refuses them, since nobody could see or close the window.
  bool endsByItself = false;
  // Where the synthesised sounds are kept between runs (see Audio::ClipCache); empty: made anew
  // at every start.
  std::string clipCacheFolder;
  // Each frame redraws only the changed pixels into a kept picture (Gles::Renderer's
  // SetRedrawChangesOnly); off: every drawn frame is drawn whole.
  bool redrawChangesOnly = true;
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
  // The end of the start: the renderer's GL half, begun by Init on a worker, is waited for and
  // the context is this thread's again. False, with the message, when it failed (nothing can be
  // drawn). Each drawing call below finishes the start first; calling it before the first frame
  // is what reports a failure.
  bool FinishStart(std::string* error);

  SdlDevice& Device() { return device_; }
  FramePacer& Pacer() { return pacer_; }
  bool VsyncOn() const { return vsync_; }
  // Seconds on a steady clock.
  static double Now();

  // Measures the window and sets Engine::Screen to the viewport's size in pixels when it changed.
  const Letterbox& UpdateGeometry(const Engine::Scene* scene);
  const Letterbox& Geometry() const { return geometry_; }

  // The next pending window event as a notice (often Notice::None: input, which went to the
  // engine's queues); false when no event is pending.
  bool PollNotice(EventTranslator::Notice& notice);
  bool Minimised() const;

  // Draws the list into the window's back buffer (and serves its render requests). `whole`: the
  // window may have lost its picture (it was exposed again, or shown after a pause), so nothing
  // of the last frame is relied on.
  void Draw(const Engine::DrawList& list, bool whole = false);
  // Serves the list's render requests only: for frames with nothing to show (minimised).
  void ServeRenderRequests(const Engine::DrawList& list);
  // The picture drawn last, before Present, saved as PNG. False with the reason.
  bool Capture(const std::string& path, std::string* error);
  // The same picture in memory, at the viewport's size.
  bool ReadPicture(Engine::Picture& out, std::string* error);
  // Shows the picture drawn. With `finish`, returns only once the GL driver has drawn it: a frame
  // being timed then holds all of its own drawing (a driver drawing on threads of its own would
  // otherwise do part of one frame's work inside the next ones).
  void Present(bool finish = false);
  // Sleeps without spinning.
  static void Wait(double seconds);

private:
  void Shutdown();
  void StartGl(bool onWorker);

  SdlPlatformOptions options_;
  SdlDevice device_;
  EventTranslator translator_;
  FramePacer pacer_;
  Letterbox geometry_;
  bool haveGeometry_ = false;
  // The canvas scaler the geometry follows, found again only after the scene's tree changed (a
  // change to the tree moves the draw stamp), not twice a frame.
  const Engine::Scene* scalerScene_ = nullptr;
  std::uint64_t scalerStamp_ = 0;
  const Engine::CanvasScaler* scaler_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<Gles::Renderer> renderer_;
  ScreenCopyWarmUpThread copyWarmUp_;  // ends before the context and the window go
  std::thread glStart_;                 // the renderer's GL half, when it runs aside
  std::string glStartProblem_, warmUpProblem_;  // written by it, read after the join
  bool glStarted_ = false;
  bool videoInitialised_ = false;
  bool vsync_ = false;
};

}  // namespace Platform::Sdl
