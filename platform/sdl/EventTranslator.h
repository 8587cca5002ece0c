#pragma once
// SDL's events in the engine's terms, with no window needed: a test can feed synthetic events.
//   mouse (left button) and touch  → Engine::Input pointer events in viewport pixels (y up);
//                                    a touch never counts twice through SDL's mouse emulation;
//   Escape, AC Back, mouse X1      → Key::Back;   C → Key::C   (down and up, auto-repeat ignored);
//   window focus lost / gained     → App::Focus;  minimise / restore → App::Pause;
//   window close, SDL_QUIT         → App::Focus(false), then App::Quit (the autosave runs first).
// A press outside the viewport (on a black bar) is ignored; moves and releases of a pointer that is
// down are pulled onto the viewport's edge, so a drag that leaves the picture still ends.
#include <SDL.h>

#include <map>

#include "engine/core/Math.h"
#include "platform/sdl/Letterbox.h"

namespace Tessera {
class App;
}

namespace Engine::Sdl {

class EventTranslator {
public:
  // Redraw: the window's picture was lost or changed size, so the next frame must be drawn.
  enum class Outcome { None, Redraw, Quit };

  // `app` may be null: input is still queued, notices go nowhere.
  Outcome Translate(const SDL_Event& e, const Letterbox& geometry, Tessera::App* app);

  bool Minimised() const { return minimised_; }
  // Pointers currently down (the mouse and each finger).
  std::size_t PointersDown() const { return down_.size(); }

  // The engine's pointer id of the mouse; fingers take 1, 2, ... as they touch.
  static constexpr int kMousePointer = 0;

private:
  struct Pointer {
    Vec2 last;  // viewport pixels
  };
  void PointerDown(int id, Vec2 window, const Letterbox& g);
  void PointerMove(int id, Vec2 window, const Letterbox& g);
  void PointerUp(int id, Vec2 window, const Letterbox& g);
  int FingerPointer(SDL_FingerID finger, bool assign);
  void ReleaseAll();
  void Quit(Tessera::App* app);
  Outcome Window(const SDL_WindowEvent& w, Tessera::App* app);

  std::map<int, Pointer> down_;
  std::map<SDL_FingerID, int> fingers_;
  bool minimised_ = false;
};

}  // namespace Engine::Sdl
