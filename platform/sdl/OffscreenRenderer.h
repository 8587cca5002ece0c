#pragma once
// The GLES renderer without a window: an OpenGL ES 2 context on SDL's offscreen video driver
// (EGL on a pbuffer, no display needed), drawing each picture into a framebuffer of the size
// asked for. The headless driver takes its pictures with it.
//
// Start is called at the first picture, not before: a run that takes none opens no GL at all.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gles/ColourFramebuffer.h"

namespace Engine {
class DrawList;
}

namespace Platform::Gles {
class Renderer;
}

namespace Platform::Sdl {

class OffscreenRenderer {
public:
  OffscreenRenderer();
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  // The context and the renderer; once. False with what is missing (and what to install) when
  // there is no GL here; later calls give the same answer.
  bool Start(const std::string& fontDir, std::string* error);
  bool Started() const { return renderer_ != nullptr; }

  // The list drawn at width × height pixels, read back as RGB rows from the top; the list's render
  // requests are served too. False with the reason.
  bool Draw(const Engine::DrawList& list, int width, int height, std::vector<std::uint8_t>& rgb, std::string* error);
  // Serves the list's render requests only.
  void ServeRenderRequests(const Engine::DrawList& list);

private:
  bool MakeFramebuffer(int width, int height, std::string* error);
  void FreeFramebuffer();
  void Shutdown();

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<Gles::Renderer> renderer_;
  bool videoStarted_ = false;
  bool tried_ = false;
  std::string failure_;
  Gles::ColourFramebuffer target_;
};

}  // namespace Platform::Sdl
