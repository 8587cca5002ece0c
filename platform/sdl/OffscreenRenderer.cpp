/*
 * Draws display lists into a framebuffer on a hidden SDL window's GL context and reads the pixels
 * back. Start must succeed before Draw can work: it builds video, window, context and renderer in
 * that order, and Shutdown takes them down in reverse. A non-null renderer_ is the mark of a
 * complete start, which the other methods test. One framebuffer is kept between pictures and
 * remade only when the size changes.
 */
#include "platform/sdl/OffscreenRenderer.h"

#include <GLES2/gl2.h>

#include <cstdlib>

#include "platform/gles/Renderer.h"
#include "platform/gles/Viewport.h"
#include "platform/sdl/GlesAttributes.h"

namespace Platform::Sdl {

OffscreenRenderer::OffscreenRenderer() = default;

OffscreenRenderer::~OffscreenRenderer() { Shutdown(); }

bool OffscreenRenderer::Start(const std::string& fontDir, std::string* error) {
  // One attempt for the object's lifetime: tried_ is not cleared by Shutdown, so a failed start is
  // answered from failure_ without touching SDL again.
  if (tried_) {
    if (!renderer_ && error) *error = failure_;
    return renderer_ != nullptr;
  }
  tried_ = true;
  // The SDL error text is already copied into `why` before Shutdown runs, so the clean-up calls
  // cannot replace it. Shutdown also drops a renderer whose Init failed, which keeps Started
  // false.
  auto fail = [&](const std::string& why) {
    failure_ = "no GL for pictures here: " + why +
               " (OpenGL ES 2 through EGL is needed; on Debian: apt-get install libegl1 libgles2 libegl-mesa0 "
               "libgl1-mesa-dri)";
    if (error) *error = failure_;
    Shutdown();
    return false;
  };
  // Never a window on somebody's display: SDL's offscreen driver draws into an EGL pbuffer.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("SDL video did not start (") + SDL_GetError() + ")");
  videoStarted_ = true;
  AskForGles2Context();
  // The window only carries the context; pictures go into target_, so its 16 × 16 size does not
  // limit theirs.
  window_ = SDL_CreateWindow("tessera-pictures", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window_) return fail(std::string("no offscreen surface (") + SDL_GetError() + ")");
  context_ = SDL_GL_CreateContext(window_);
  if (!context_ || SDL_GL_MakeCurrent(window_, context_) != 0)
    return fail(std::string("no OpenGL ES 2 context (") + SDL_GetError() + ")");
  renderer_ = std::make_unique<Gles::Renderer>();
  std::string why;
  if (!renderer_->Init(fontDir, &why)) return fail(why);
  return true;
}

bool OffscreenRenderer::MakeFramebuffer(int width, int height, std::string* error) {
  // A run of pictures of one size reuses the framebuffer; a new size frees the old one first.
  if (target_.framebuffer && target_.width == width && target_.height == height) return true;
  FreeFramebuffer();
  return target_.Make(width, height, error);
}

void OffscreenRenderer::FreeFramebuffer() {
  if (context_) target_.Free();
}

bool OffscreenRenderer::Draw(const Engine::DrawList& list, int width, int height, std::vector<std::uint8_t>& rgb,
                             std::string* error) {
  if (!renderer_) {
    if (error) *error = failure_.empty() ? "the picture renderer has not started" : failure_;
    return false;
  }
  // Another context may have been made current on this thread since the last picture.
  SDL_GL_MakeCurrent(window_, context_);
  if (!MakeFramebuffer(width, height, error)) return false;
  // Bound here each time, because MakeFramebuffer can return early without touching the binding.
  glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
  renderer_->Render(list, Gles::Viewport{0, 0, width, height}, width, height);
  if (!renderer_->ReadPixels(0, 0, width, height, rgb)) {
    if (error) *error = "the picture could not be read back from the GL context";
    return false;
  }
  return true;
}

void OffscreenRenderer::ServeRenderRequests(const Engine::DrawList& list) {
  if (!renderer_) return;
  SDL_GL_MakeCurrent(window_, context_);
  renderer_->Render(list, Gles::Viewport{0, 0, 0, 0}, 0, 0);
}

// Also runs on a half-finished start, so each step checks its own handle. The handles are cleared
// afterwards, so the destructor's call after a failed start does not release anything twice.
void OffscreenRenderer::Shutdown() {
  if (renderer_ || target_.framebuffer) {
    if (window_ && context_) SDL_GL_MakeCurrent(window_, context_);
    FreeFramebuffer();
    renderer_.reset();  // its GL objects go while the context is still there
  }
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoStarted_ = false;
}

}  // namespace Platform::Sdl
