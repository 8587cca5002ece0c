/*
 * Turns mouse and finger events into queued pointer events in which a Move or Up only follows a
 * Down. down_ decides what is passed on: a pointer enters it when pressed inside the picture and
 * leaves it on release. The finger methods translate SDL's finger number to a pointer id through
 * fingers_ and then use the same Down, Move and Up as the mouse.
 */
#include "platform/sdl/PointerTracker.h"

#include "engine/core/Input.h"

namespace Platform::Sdl {
using namespace Engine;
namespace {
void Queue(PointerAction action, Vec2 position, int id) { Input::QueuePointer({action, position, id}); }
}  // namespace

void PointerTracker::Down(int id, Vec2 window, const Letterbox& g) {
  Vec2 at;
  if (!g.WindowToViewport(window, at)) return;  // on a black bar
  // Sent from the old position before it is overwritten, so the game sees Up and then Down for the
  // same id.
  if (auto it = down_.find(id); it != down_.end()) Queue(PointerAction::Up, it->second, id);  // a lost release
  down_[id] = at;
  Queue(PointerAction::Down, at, id);
}

void PointerTracker::Move(int id, Vec2 window, const Letterbox& g) {
  auto it = down_.find(id);
  if (it == down_.end()) return;  // hovering: the game only follows pressed pointers
  it->second = g.WindowToViewportClamped(window);
  Queue(PointerAction::Move, it->second, id);
}

void PointerTracker::Up(int id, Vec2 window, const Letterbox& g) {
  auto it = down_.find(id);
  // Covers the release of a press that began on a black bar and was never queued.
  if (it == down_.end()) return;
  const Vec2 at = g.WindowToViewportClamped(window);
  down_.erase(it);
  Queue(PointerAction::Up, at, id);
}

int PointerTracker::FingerPointer(std::int64_t finger, bool assign) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
  if (!assign) return -1;
  int id = 1;
  // The map is ordered by finger, not by id, so passes repeat until one finds no clash. With ids 2
  // and 1 held in that order, the first pass moves id to 2, the second to 3, and the third
  // confirms 3.
  for (bool taken = true; taken;) {
    taken = false;
    for (const auto& f : fingers_)
      if (f.second == id) taken = true, ++id;
  }
  fingers_[finger] = id;
  return id;
}

void PointerTracker::FingerDown(std::int64_t finger, Vec2 window, const Letterbox& g) {
  const int id = FingerPointer(finger, true);
  Down(id, window, g);
  if (!down_.count(id)) fingers_.erase(finger);  // pressed a bar: the finger holds no pointer
}

void PointerTracker::FingerMove(std::int64_t finger, Vec2 window, const Letterbox& g) {
  const int id = FingerPointer(finger, false);
  if (id >= 0) Move(id, window, g);
}

void PointerTracker::FingerUp(std::int64_t finger, Vec2 window, const Letterbox& g) {
  const int id = FingerPointer(finger, false);
  if (id < 0) return;
  Up(id, window, g);
  // Only now does the id become free for the next finger.
  fingers_.erase(finger);
}

void PointerTracker::ReleaseAll() {
  for (const auto& [id, at] : down_) Queue(PointerAction::Up, at, id);
  // The maps are cleared after the loop, which is still reading down_.
  Forget();
}

void PointerTracker::Forget() {
  down_.clear();
  fingers_.clear();
}

}  // namespace Platform::Sdl
