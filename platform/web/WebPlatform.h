#pragma once
// The browser page: a WebGL context on the page's canvas, the renderer, the page's input through
// Emscripten's html5.h, and the page's own events as notices. It knows the engine and nothing
// above it: the program's frame loop (app/web/main.cpp) asks it for the notices, hands it the
// frame's draw list to show, and runs on requestAnimationFrame.
//
// The canvas fills the page (its CSS size is the page's); its drawing buffer has as many pixels
// as the screen shows there (CSS size × devicePixelRatio), and the game's picture is letterboxed
// into it as on the desktop (see platform/sdl/Letterbox.h, which speaks no SDL).
#include <emscripten/html5.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/Letterbox.h"
#include "platform/web/WebInput.h"

namespace Engine {
class DrawList;
class Scene;
}  // namespace Engine

namespace Platform::Gles {
class Renderer;
}

namespace Platform::Web {

class WebPlatform {
public:
  enum class Notice {
    Redraw,   // the canvas changed size or lost its picture
    Hidden,   // the page went out of sight (another tab, the phone's home screen, closing)
    Visible,  // back in sight
  };

  WebPlatform();
  ~WebPlatform();
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  // The WebGL context, the renderer (fonts from `fontDir`) and the page's event handlers. False
  // with a message for the person when the browser has no WebGL.
  bool Init(const std::string& fontDir, std::string* error);

  // Measures the canvas, sizes its drawing buffer and sets Engine::Screen to the viewport.
  const Sdl::Letterbox& UpdateGeometry(const Engine::Scene* scene);
  const Sdl::Letterbox& Geometry() const { return geometry_; }
  // The notices since the last call, oldest first.
  std::vector<Notice> TakeNotices();
  bool Hidden() const { return hidden_; }

  // Reads the font list again (the page fetched another script's fonts, or Thai's word
  // dictionary); false with the reason, the renderer then keeps drawing nothing until a later
  // reload succeeds.
  bool ReloadFonts(std::string* error);

  // Draws the list into the canvas (the browser shows it when this frame's task ends).
  void Draw(const Engine::DrawList& list);
  void ServeRenderRequests(const Engine::DrawList& list);

  // Seconds on a steady clock.
  static double Now();

  // The page's events, called by html5.h's handlers.
  void OnVisibility(bool hidden);
  void OnBack() { input_.Back(); }
  WebInput& Input() { return input_; }

private:
  std::unique_ptr<Gles::Renderer> renderer_;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  std::string fontDir_;
  WebInput input_;
  Sdl::Letterbox geometry_;
  std::vector<Notice> notices_;
  bool hidden_ = false;
};

}  // namespace Platform::Web
