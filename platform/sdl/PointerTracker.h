#pragma once
// The pointers that are down, for the window and for the page alike: positions come in window
// (or canvas CSS) pixels and go to Engine::Input in viewport pixels through the letterbox. The
// mouse is pointer 0; each finger takes the lowest free id of 1, 2, ... while it touches.
// A press on a black bar is ignored; a pointer that is down and leaves the picture is pulled onto
// its edge, so a drag that leaves it still ends; a second press of a pointer already down ends
// the first (its release was lost).
#include <cstddef>
#include <cstdint>
#include <map>

#include "engine/core/Math.h"
#include "platform/sdl/Letterbox.h"

namespace Platform::Sdl {

class PointerTracker {
public:
  static constexpr int kMousePointer = 0;

  void Down(int id, Engine::Vec2 window, const Letterbox& g);
  void Move(int id, Engine::Vec2 window, const Letterbox& g);
  void Up(int id, Engine::Vec2 window, const Letterbox& g);

  void FingerDown(std::int64_t finger, Engine::Vec2 window, const Letterbox& g);
  void FingerMove(std::int64_t finger, Engine::Vec2 window, const Letterbox& g);
  void FingerUp(std::int64_t finger, Engine::Vec2 window, const Letterbox& g);

  // Every press ends where it was last: a release that will never arrive (the focus went away
  // mid-press) would leave a drag hanging.
  void ReleaseAll();
  // Every press dropped without a release (the app is ending).
  void Forget();

  std::size_t PointersDown() const { return down_.size(); }

private:
  int FingerPointer(std::int64_t finger, bool assign);

  std::map<int, Engine::Vec2> down_;  // pointer -> where it was last, viewport pixels
  std::map<std::int64_t, int> fingers_;
};

}  // namespace Platform::Sdl
