#include "platform/web/WebInput.h"

#include "engine/core/Input.h"

namespace Platform::Web {
using namespace Engine;
namespace {
void Queue(PointerAction action, Vec2 position, int id) { Input::QueuePointer({action, position, id}); }
}  // namespace

void WebInput::PointerDown(int id, Vec2 css, const Sdl::Letterbox& g) {
  Vec2 at;
  if (!g.WindowToViewport(css, at)) return;  // on a black bar
  if (auto it = down_.find(id); it != down_.end()) Queue(PointerAction::Up, it->second, id);  // a lost release
  down_[id] = at;
  Queue(PointerAction::Down, at, id);
}

void WebInput::PointerMove(int id, Vec2 css, const Sdl::Letterbox& g) {
  auto it = down_.find(id);
  if (it == down_.end()) return;  // hovering: the game only follows pressed pointers
  it->second = g.WindowToViewportClamped(css);
  Queue(PointerAction::Move, it->second, id);
}

void WebInput::PointerUp(int id, Vec2 css, const Sdl::Letterbox& g) {
  auto it = down_.find(id);
  if (it == down_.end()) return;
  const Vec2 at = g.WindowToViewportClamped(css);
  down_.erase(it);
  Queue(PointerAction::Up, at, id);
}

int WebInput::FingerPointer(long touch, bool assign) {
  if (auto it = fingers_.find(touch); it != fingers_.end()) return it->second;
  if (!assign) return -1;
  int id = 1;
  for (bool taken = true; taken;) {
    taken = false;
    for (const auto& f : fingers_)
      if (f.second == id) taken = true, ++id;
  }
  fingers_[touch] = id;
  return id;
}

void WebInput::TouchStart(long touch, Vec2 css, const Sdl::Letterbox& g) {
  PointerDown(FingerPointer(touch, true), css, g);
}

void WebInput::TouchMove(long touch, Vec2 css, const Sdl::Letterbox& g) {
  const int id = FingerPointer(touch, false);
  if (id >= 0) PointerMove(id, css, g);
}

void WebInput::TouchEnd(long touch, Vec2 css, const Sdl::Letterbox& g) {
  const int id = FingerPointer(touch, false);
  if (id < 0) return;
  PointerUp(id, css, g);
  fingers_.erase(touch);
}

void WebInput::ReleaseAll() {
  for (const auto& [id, at] : down_) Queue(PointerAction::Up, at, id);
  down_.clear();
  fingers_.clear();
}

void WebInput::Back() {
  Input::QueueKeyDown(Key::Back);
  Input::QueueKeyUp(Key::Back);
}

}  // namespace Platform::Web
