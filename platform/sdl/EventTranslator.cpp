/*
 * Turns SDL events into queued Input pointers and keys, and into a Notice for the caller.
 * Translate reduces mouse and finger events to a pointer id and a window point for PointerDown,
 * PointerMove or PointerUp, and hands window events to Window. An accepted press enters its id in
 * down_, and moves and releases of ids not there are dropped. fingers_ maps SDL's finger ids to
 * those pointer ids, so whatever empties down_ wholesale must empty fingers_ too.
 */
#include "platform/sdl/EventTranslator.h"

#include "engine/core/Input.h"

namespace Platform::Sdl {
using namespace Engine;
namespace {
void Queue(PointerAction action, Vec2 position, int id) { Input::QueuePointer({action, position, id}); }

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
  return {fx * static_cast<float>(g.windowWidth), fy * static_cast<float>(g.windowHeight)};
}
}  // namespace

void EventTranslator::PointerDown(int id, Vec2 window, const Letterbox& g) {
  Vec2 at;
  if (!g.WindowToViewport(window, at)) return;  // on a black bar
  // The Up goes out at the last known position and before the entry is overwritten, so the queue
  // does not get two Downs in a row for one id.
  if (down_.count(id)) Queue(PointerAction::Up, down_[id].last, id);  // a lost release: end it first
  down_[id] = {at};
  Queue(PointerAction::Down, at, id);
}

void EventTranslator::PointerMove(int id, Vec2 window, const Letterbox& g) {
  auto it = down_.find(id);
  if (it == down_.end()) return;  // hovering: the game only follows pressed pointers
  const Vec2 at = g.WindowToViewportClamped(window);
  it->second.last = at;
  Queue(PointerAction::Move, at, id);
}

void EventTranslator::PointerUp(int id, Vec2 window, const Letterbox& g) {
  auto it = down_.find(id);
  if (it == down_.end()) return;
  const Vec2 at = g.WindowToViewportClamped(window);
  down_.erase(it);
  Queue(PointerAction::Up, at, id);
}

// Gives a finger the lowest id from 1 up that no other finger holds, or -1 for an unknown finger
// when assign is false. The scan repeats until a full pass finds no clash, because the map is
// ordered by finger and not by id: with ids stored as 2, 1 the first pass moves 1 to 2, the second
// moves 2 to 3, and the third confirms 3.
int EventTranslator::FingerPointer(SDL_FingerID finger, bool assign) {
  auto it = fingers_.find(finger);
  if (it != fingers_.end()) return it->second;
  if (!assign) return -1;
  int id = 1;
  for (bool taken = true; taken; ) {
    taken = false;
    for (const auto& f : fingers_)
      if (f.second == id) taken = true, ++id;
  }
  fingers_[finger] = id;
  return id;
}

void EventTranslator::ReleaseAll() {
  // A release that will never arrive (the window went away mid-press) would leave a drag hanging.
  for (const auto& p : down_) Queue(PointerAction::Up, p.second.last, p.first);
  // With both maps empty, a release that SDL still delivers later finds no pointer and cannot
  // queue a second Up.
  down_.clear();
  fingers_.clear();
}

EventTranslator::Notice EventTranslator::Window(const SDL_WindowEvent& w) {
  switch (w.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      return Notice::Redraw;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (focused_) break;
      focused_ = true;
      return Notice::FocusGained;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Done before the focus check, so pointers are released even if the loss was already
      // reported; with nothing down it queues nothing.
      ReleaseAll();
      if (!focused_) break;
      focused_ = false;
      return Notice::FocusLost;
    case SDL_WINDOWEVENT_MINIMIZED:
      if (minimised_) break;
      minimised_ = true;
      ReleaseAll();
      return Notice::Paused;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      // Without an earlier minimise this is only a change of the window's picture, so the caller
      // gets Redraw and no unmatched Resumed.
      if (!minimised_) return Notice::Redraw;
      minimised_ = false;
      return Notice::Resumed;
    case SDL_WINDOWEVENT_CLOSE:
      // Pointers are forgotten here without an Up being queued, unlike in ReleaseAll.
      down_.clear();
      fingers_.clear();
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
          PointerDown(kMousePointer, p, g);
        else
          PointerUp(kMousePointer, p, g);
      } else if (e.button.button == SDL_BUTTON_X1) {
        if (down)
          Input::QueueKeyDown(Key::Back);
        else
          Input::QueueKeyUp(Key::Back);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) PointerMove(kMousePointer, MousePoint(e.motion.x, e.motion.y), g);
      break;
    case SDL_FINGERDOWN:
      PointerDown(FingerPointer(e.tfinger.fingerId, true), TouchPoint(e.tfinger.x, e.tfinger.y, g), g);
      // FingerPointer has to assign the id before PointerDown can judge the press. If the press
      // was refused, the mapping is taken back, which frees the id and makes the finger's later
      // motion and release resolve to -1.
      if (!down_.count(fingers_[e.tfinger.fingerId])) fingers_.erase(e.tfinger.fingerId);  // pressed a bar
      break;
    case SDL_FINGERMOTION: {
      const int id = FingerPointer(e.tfinger.fingerId, false);
      if (id >= 0) PointerMove(id, TouchPoint(e.tfinger.x, e.tfinger.y, g), g);
      break;
    }
    case SDL_FINGERUP: {
      const int id = FingerPointer(e.tfinger.fingerId, false);
      if (id >= 0) {
        PointerUp(id, TouchPoint(e.tfinger.x, e.tfinger.y, g), g);
        fingers_.erase(e.tfinger.fingerId);
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Key key;
      // The order of the tests matters: key is set only when KeyFor returns true, and a false
      // result leaves the switch before key is read.
      if (e.key.repeat || !KeyFor(e.key.keysym.scancode, key)) break;
      if (e.type == SDL_KEYDOWN)
        Input::QueueKeyDown(key);
      else
        Input::QueueKeyUp(key);
      break;
    }
    case SDL_WINDOWEVENT: return Window(e.window);
    case SDL_QUIT:
      down_.clear();
      fingers_.clear();
      return Notice::Quit;
    default: break;
  }
  return Notice::None;
}

}  // namespace Platform::Sdl
