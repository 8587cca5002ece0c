/*
 * Turns SDL events into engine input and notices for the caller. Translate sends mouse and finger
 * events to pointers_ and keys to the Input queues, and returns None for them; window events go on
 * to Window, which returns a notice. The focused_ and minimised_ flags remember the last state
 * reported, so that a repeated event does not raise the same change twice.
 */
#include "platform/sdl/EventTranslator.h"

#include "engine/core/Input.h"

namespace Platform::Sdl {
using namespace Engine;
namespace {
// Matches scancodes, which name a key's position, so the keyboard layout does not matter. On
// false, key is left unset and must not be read.
bool KeyFor(SDL_Scancode code, Key& key) {
  switch (code) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: key = Key::Back; return true;
    case SDL_SCANCODE_C: key = Key::C; return true;
    default: return false;
  }
}

// Mouse coordinates name a whole pixel of the window; its centre is where the pointer is.
Vec2 MousePoint(int x, int y) { return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}; }

// Touch coordinates are fractions of the window.
Vec2 TouchPoint(float fx, float fy, const Letterbox& g) {
  // Fractions are scaled without the mouse's half-pixel shift: 0.5 in a window 800 wide gives 400.
  return {fx * static_cast<float>(g.windowWidth), fy * static_cast<float>(g.windowHeight)};
}
}  // namespace

EventTranslator::Notice EventTranslator::Window(const SDL_WindowEvent& w) {
  switch (w.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      return Notice::Redraw;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      // focused_ starts true, so a gain reported when the window first opens raises no notice.
      if (focused_) break;
      focused_ = true;
      return Notice::FocusGained;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Released before the check, so a repeated loss still lets go of pointers pressed since the
      // first.
      pointers_.ReleaseAll();
      if (!focused_) break;
      focused_ = false;
      return Notice::FocusLost;
    case SDL_WINDOWEVENT_MINIMIZED:
      if (minimised_) break;
      minimised_ = true;
      // Pointers are released here as well, so this does not depend on a focus loss arriving too.
      pointers_.ReleaseAll();
      return Notice::Paused;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      // Maximising a visible window only needs a redraw. After Paused, the first restore gives
      // Resumed and a second one gives Redraw.
      if (!minimised_) return Notice::Redraw;
      minimised_ = false;
      return Notice::Resumed;
    case SDL_WINDOWEVENT_CLOSE:
      pointers_.Forget();
      return Notice::Quit;
    default: break;
  }
  return Notice::None;
}

EventTranslator::Notice EventTranslator::Translate(const SDL_Event& e, const Letterbox& g) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the touch itself is handled as a finger
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (e.button.button == SDL_BUTTON_LEFT) {
        const Vec2 p = MousePoint(e.button.x, e.button.y);
        if (down)
          pointers_.Down(kMousePointer, p, g);
        else
          pointers_.Up(kMousePointer, p, g);
      } else if (e.button.button == SDL_BUTTON_X1) {
        if (down)
          Input::QueueKeyDown(Key::Back);
        else
          Input::QueueKeyUp(Key::Back);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      // Emulated motion is dropped like emulated buttons, or one finger would also move the mouse
      // pointer.
      if (e.motion.which != SDL_TOUCH_MOUSEID) pointers_.Move(kMousePointer, MousePoint(e.motion.x, e.motion.y), g);
      break;
    case SDL_FINGERDOWN:
      pointers_.FingerDown(e.tfinger.fingerId, TouchPoint(e.tfinger.x, e.tfinger.y, g), g);
      break;
    case SDL_FINGERMOTION:
      pointers_.FingerMove(e.tfinger.fingerId, TouchPoint(e.tfinger.x, e.tfinger.y, g), g);
      break;
    case SDL_FINGERUP:
      pointers_.FingerUp(e.tfinger.fingerId, TouchPoint(e.tfinger.x, e.tfinger.y, g), g);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Key key;
      // The test order matters: key has a value only once KeyFor has returned true.
      if (e.key.repeat || !KeyFor(e.key.keysym.scancode, key)) break;
      if (e.type == SDL_KEYDOWN)
        Input::QueueKeyDown(key);
      else
        Input::QueueKeyUp(key);
      break;
    }
    case SDL_WINDOWEVENT: return Window(e.window);
    case SDL_QUIT:
      pointers_.Forget();
      return Notice::Quit;
    default: break;
  }
  return Notice::None;
}

}  // namespace Platform::Sdl
