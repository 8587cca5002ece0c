#pragma once
// The page's pointers and keys in the engine's terms, apart from the browser so that a test can
// feed it made-up events. Positions come in CSS pixels of the canvas (origin top left, y down)
// and go to Engine::Input in viewport pixels (y up) through the letterbox:
//   the mouse's left button       → pointer 0;
//   each finger                   → pointers 1, 2, ... while it touches (a touch counts once: the
//                                   page swallows the mouse events a browser makes up from it);
//   Escape, the browser's back    → Key::Back;   C → Key::C.
// A press on a black bar is ignored; a pointer that is down and leaves the picture is pulled onto
// its edge, so a drag that leaves the canvas still ends. Losing the page ends every press.
#include <cstddef>

#include "engine/core/Math.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/PointerTracker.h"

namespace Platform::Web {

class WebInput {
public:
  static constexpr int kMousePointer = Sdl::PointerTracker::kMousePointer;

  void MouseDown(Engine::Vec2 css, const Sdl::Letterbox& g) { pointers_.Down(kMousePointer, css, g); }
  void MouseMove(Engine::Vec2 css, const Sdl::Letterbox& g) { pointers_.Move(kMousePointer, css, g); }
  void MouseUp(Engine::Vec2 css, const Sdl::Letterbox& g) { pointers_.Up(kMousePointer, css, g); }
  void TouchStart(long touch, Engine::Vec2 css, const Sdl::Letterbox& g) { pointers_.FingerDown(touch, css, g); }
  void TouchMove(long touch, Engine::Vec2 css, const Sdl::Letterbox& g) { pointers_.FingerMove(touch, css, g); }
  void TouchEnd(long touch, Engine::Vec2 css, const Sdl::Letterbox& g) { pointers_.FingerUp(touch, css, g); }
  // Every press ends where it was last (the page lost the focus, a touch was cancelled).
  void ReleaseAll() { pointers_.ReleaseAll(); }
  // A back press: down and up over two frames, as a key is pressed.
  void Back();

  std::size_t PointersDown() const { return pointers_.PointersDown(); }

private:
  Sdl::PointerTracker pointers_;
};

}  // namespace Platform::Web
