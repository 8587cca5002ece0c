#pragma once
// SDL's events in the engine's terms, with no window needed: a test can feed synthetic events.
//   mouse (left button) and touch  → Engine::Input pointer events in viewport pixels (y up);
//                                    a touch never counts twice through SDL's mouse emulation;
//   Escape, AC Back, mouse X1      → Key::Back;   C → Key::C   (down and up, auto-repeat ignored);
//   window focus lost / gained     → Notice::FocusLost / FocusGained (once each, however often
//                                    SDL says it); a pointer down is released at the loss;
//   minimise / restore             → Notice::Paused / Resumed;
//   window close, SDL_QUIT         → Notice::Quit.
// Input goes straight into the engine's queues; the notices are for the caller (the program's
// frame loop), which passes them on to the game.
// A press outside the viewport (on a black bar) is ignored; moves and releases of a pointer that is
// down are pulled onto the viewport's edge, so a drag that leaves the picture still ends.
#include <SDL.h>

#include <cstddef>

#include "engine/core/Math.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/PointerTracker.h"

namespace Platform::Sdl {

class EventTranslator {
public:
  enum class Notice {
    None,
    Redraw,  // the window's picture was lost or changed size: the next frame must be drawn
    FocusLost,
    FocusGained,
    Paused,   // minimised
    Resumed,  // restored from minimised; the picture must be drawn again too
    Quit,     // the window was closed: the caller ends the game in order
  };

  Notice Translate(const SDL_Event& e, const Letterbox& geometry);

  bool Minimised() const { return minimised_; }
  bool Focused() const { return focused_; }
  // Pointers currently down (the mouse and each finger).
  std::size_t PointersDown() const { return pointers_.PointersDown(); }

  // The engine's pointer id of the mouse; fingers take 1, 2, ... as they touch.
  static constexpr int kMousePointer = PointerTracker::kMousePointer;

private:
  Notice Window(const SDL_WindowEvent& w);

  PointerTracker pointers_;
  bool minimised_ = false;
  bool focused_ = true;  // a window starts with the focus, as the game does
};

}  // namespace Platform::Sdl
