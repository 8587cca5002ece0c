#include "platform/sdl/SdlPlatform.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <system_error>
#include <vector>

#include "engine/core/DrawStamp.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "platform/gles/Renderer.h"
#include "platform/gles/Viewport.h"
#include "platform/headless/PngFile.h"
#include "platform/sdl/GlesAttributes.h"

namespace Platform::Sdl {
using namespace Engine;
namespace {
const char* kInstallGl =
    "Tessera needs OpenGL ES 2.0 through EGL (Mesa). On Debian: sudo apt-get install libegl1 libgles2 "
    "libegl-mesa0 libgl1-mesa-dri";

// SDL could not make the window's context current (on this thread); its reason, and the cure.
std::string ContextUnusable() {
  return std::string("the OpenGL ES 2.0 context could not be used (") + SDL_GetError() + "). " + kInstallGl;
}

// Whether the window's framebuffer still holds the last frame's picture when the next one is
// drawn. SDL's offscreen driver draws into an EGL pbuffer, which a swap leaves as it is; a window
// keeps its picture when EGL preserves the back buffer across swaps. (Were SDL drawing through
// another EGL than the one linked, nothing would be current here: the answer is then no.)
bool ScreenKeepsPicture() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && SDL_strcmp(driver, "offscreen") == 0) return true;
  const EGLDisplay display = eglGetCurrentDisplay();
  const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
  EGLint behaviour = 0;
  return display != EGL_NO_DISPLAY && surface != EGL_NO_SURFACE &&
         eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) == EGL_TRUE && behaviour == EGL_BUFFER_PRESERVED;
}
}  // namespace

// Each side is corrected by itself: 0 x 700 becomes 540 x 700.
SdlPlatform::SdlPlatform(SdlPlatformOptions options) : options_(std::move(options)) {
  if (options_.windowWidth < 1) options_.windowWidth = 540;
  if (options_.windowHeight < 1) options_.windowHeight = 960;
}

SdlPlatform::~SdlPlatform() { Shutdown(); }

// Counter ticks divided by ticks per second. The counter's starting point is arbitrary, so only
// differences between two calls mean anything.
double SdlPlatform::Now() {
  static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

bool SdlPlatform::Init(std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    Shutdown();
    return false;
  };
  // Under Xvfb and on some X servers GLX has no ES context; EGL always does.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  // A touch arrives once, as a finger; a mouse click never comes back as a finger.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  const std::string noDisplay =
      "Start Tessera inside a desktop session (with $DISPLAY or $WAYLAND_DISPLAY set), or take pictures without "
      "one: SDL_VIDEODRIVER=offscreen tessera --frames 30 --screenshot shot.png";
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return fail(std::string("no display could be opened (") + SDL_GetError() + "). " + noDisplay);
  videoInitialised_ = true;
  // Without a display SDL falls back to drawing nowhere; a game nobody can see would run forever.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
  if (invisible && !options_.endsByItself && !(asked && *asked))
    return fail("no display could be opened (SDL found only its " + std::string(driver) + " driver). " + noDisplay);

  AskForGles2Context();
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  window_ = SDL_CreateWindow("Tessera", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.windowWidth,
                             options_.windowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) return fail(std::string("the window could not be opened (") + SDL_GetError() + "). " + kInstallGl);
  context_ = SDL_GL_CreateContext(window_);
  if (!context_)
    return fail(std::string("no OpenGL ES 2.0 context could be made (") + SDL_GetError() + "). " + kInstallGl);
  if (SDL_GL_MakeCurrent(window_, context_) != 0)
    return fail(ContextUnusable());
  const bool screenKeeps = ScreenKeepsPicture();
  if (options_.redrawChangesOnly && !screenKeeps) {
    // While this thread starts the renderer and the app, a worker has the driver compile the
    // kept picture's copy onto the screen, which the first frame ends with.
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    copyWarmUp_.Start(dw, dh);
  }

  vsync_ = SDL_GL_SetSwapInterval(1) == 0;
  int refresh = 0;
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) refresh = mode.refresh_rate;
  pacer_.SetVsync(vsync_, refresh);

  // The renderer's GL half (its shader, and the driver compiling what its first frame draws with)
  // on a worker holding the context, while this thread loads the fonts and the caller starts the
  // app; FinishStart hands the context back. On one core, or without a thread, here and now.
  renderer_ = std::make_unique<Gles::Renderer>();
  renderer_->SetRedrawChangesOnly(options_.redrawChangesOnly);
  renderer_->SetScreenKeepsPicture(screenKeeps);
  glStartProblem_.clear();
  glStarted_ = false;
  bool aside = false;
  if (std::thread::hardware_concurrency() >= 2 && SDL_GL_MakeCurrent(window_, nullptr) == 0) {
    try {
      glStart_ = std::thread([this] { StartGl(true); });
      aside = true;
    } catch (const std::system_error&) {
      SDL_GL_MakeCurrent(window_, context_);
    }
  }
  if (!aside) StartGl(false);
  std::string why;
  if (!renderer_->LoadFonts(options_.fontDir, &why)) return fail(why.empty() ? std::string("the renderer could not start") : why);

  device_.SetClipCacheFolder(options_.clipCacheFolder);
  device_.OpenAudio();
  UpdateGeometry(nullptr);
  return true;
}

void SdlPlatform::StartGl(bool onWorker) {
  // Nothing here logs: the log is the game thread's.
  if (onWorker && SDL_GL_MakeCurrent(window_, context_) != 0) {
    glStartProblem_ = ContextUnusable();
    return;
  }
  std::string why;
  if (!renderer_->StartGl(&why)) glStartProblem_ = why.empty() ? std::string("the renderer could not start") : why;
  else if (!renderer_->WarmUp(&why)) warmUpProblem_ = why;
  if (onWorker) SDL_GL_MakeCurrent(window_, nullptr);
}

bool SdlPlatform::FinishStart(std::string* error) {
  if (!glStarted_) {
    if (glStart_.joinable()) {
      glStart_.join();
      if (window_ && context_ && SDL_GL_MakeCurrent(window_, context_) != 0 && glStartProblem_.empty())
        glStartProblem_ = ContextUnusable();
    }
    glStarted_ = true;
    if (!warmUpProblem_.empty()) Log::Debug("the first frame's shaders were not compiled ahead: " + warmUpProblem_);
    warmUpProblem_.clear();
  }
  if (!glStartProblem_.empty() && error) *error = glStartProblem_;
  return glStartProblem_.empty() && renderer_ && renderer_->Ready();
}

void SdlPlatform::Shutdown() {
  FinishStart(nullptr);
  if (const std::string problem = copyWarmUp_.Finish(); !problem.empty())
    Log::Debug("the screen copy was not compiled ahead: " + problem);
  device_.CloseAudio();
  if (renderer_) {
    if (window_ && context_) SDL_GL_MakeCurrent(window_, context_);
    renderer_.reset();  // its GL objects go while the context is still there
  }
  if (context_) {
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (videoInitialised_) {
    SDL_Quit();
    videoInitialised_ = false;
  }
}

const Letterbox& SdlPlatform::UpdateGeometry(const Scene* scene) {
  int ww = options_.windowWidth, wh = options_.windowHeight, dw = ww, dh = wh;
  if (window_) {
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
  }
  if (scene != scalerScene_ || DrawStamp::Value() != scalerStamp_) {
    scaler_ = Letterbox::ScalerOf(scene);
    scalerScene_ = scene;
    scalerStamp_ = DrawStamp::Value();
  }
  const Letterbox g = Letterbox::Fit(ww, wh, dw, dh, Letterbox::ReferenceOf(scaler_));
  if (!haveGeometry_ || g.width != geometry_.width || g.height != geometry_.height) {
    Screen::SetSize(static_cast<float>(g.width), static_cast<float>(g.height));
    device_.SetScreenSize({static_cast<float>(g.width), static_cast<float>(g.height)});
  }
  geometry_ = g;
  haveGeometry_ = true;
  return geometry_;
}

bool SdlPlatform::PollNotice(EventTranslator::Notice& notice) {
  SDL_Event e;
  if (!SDL_PollEvent(&e)) return false;
  notice = translator_.Translate(e, geometry_);
  return true;
}

bool SdlPlatform::Minimised() const {
  return translator_.Minimised() || (window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED));
}

void SdlPlatform::Draw(const DrawList& list, bool whole) {
  if (!FinishStart(nullptr)) return;
  if (whole) renderer_->ForgetPicture();
  const Gles::Viewport viewport{geometry_.x, geometry_.y, geometry_.width, geometry_.height};
  renderer_->Render(list, viewport, geometry_.drawableWidth, geometry_.drawableHeight);
}

void SdlPlatform::ServeRenderRequests(const DrawList& list) {
  if (FinishStart(nullptr)) renderer_->Render(list, Gles::Viewport{0, 0, 0, 0}, 0, 0);
}

bool SdlPlatform::ReadPicture(Picture& out, std::string* error) {
  if (!FinishStart(nullptr) || !renderer_->ReadPixels(geometry_.x, geometry_.y, geometry_.width, geometry_.height, out.rgb)) {
    if (error) *error = "the picture could not be read back from the GL context";
    return false;
  }
  out.width = geometry_.width;
  out.height = geometry_.height;
  return true;
}

bool SdlPlatform::Capture(const std::string& path, std::string* error) {
  Picture picture;
  return ReadPicture(picture, error) && Platform::PngFile::Write(path, picture.width, picture.height, picture.rgb, error);
}

void SdlPlatform::Present(bool finish) {
  FinishStart(nullptr);
  // Swapping a window flushes the frame's GL work, but under the offscreen driver the "window" is
  // a pbuffer, whose swap does nothing: without a flush the work piles up.
  if (finish) glFinish();
  else glFlush();
  SDL_GL_SwapWindow(window_);
}

// Fractions of a millisecond are dropped: 0.0167 s asks for 16 ms, and anything under 1 ms returns
// at once.
void SdlPlatform::Wait(double seconds) {
  if (seconds >= 0.001) SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
}

}  // namespace Platform::Sdl
