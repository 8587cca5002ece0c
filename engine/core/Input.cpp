/*
 * Collects platform input in one static state and releases it frame by frame. The queue calls only
 * set flags or append events; BeginFrame turns the key flags into this frame's state, and
 * TakePointerEvents empties the pointer queue separately.
 */
#include "engine/core/Input.h"

#include <array>

namespace Engine {
namespace {
constexpr std::size_t kKeys = 2;
struct State {
  std::vector<PointerInput> pointer;
  std::array<bool, kKeys> queuedDown{}, queuedUp{}, down{}, held{};
  Vec2 lastPointer;
};
State& S() {
  static State s;
  return s;
}
std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
}  // namespace

void Input::QueuePointer(PointerInput e) {
  S().pointer.push_back(e);
  S().lastPointer = e.position;
}
void Input::QueueKeyDown(Key key) { S().queuedDown[Index(key)] = true; }
void Input::QueueKeyUp(Key key) { S().queuedUp[Index(key)] = true; }

bool Input::GetKeyDown(Key key) { return S().down[Index(key)]; }
bool Input::GetKey(Key key) { return S().held[Index(key)]; }
Vec2 Input::LastPointerPosition() { return S().lastPointer; }

void Input::BeginFrame() {
  State& s = S();
  for (std::size_t i = 0; i < kKeys; ++i) {
    // A press counts once: only when the key was not already held.
    s.down[i] = s.queuedDown[i] && !s.held[i];
    // Press before release: when both were queued since the last frame, the key reads down for
    // this frame but not held, so a quick tap is not lost.
    if (s.queuedDown[i]) s.held[i] = true;
    if (s.queuedUp[i]) s.held[i] = false;
    s.queuedDown[i] = s.queuedUp[i] = false;
  }
}

std::vector<PointerInput> Input::TakePointerEvents() {
  std::vector<PointerInput> out;
  out.swap(S().pointer);
  return out;
}

void Input::TakePointerEvents(std::vector<PointerInput>& into) {
  into.clear();
  into.swap(S().pointer);
}

void Input::Reset() { S() = State{}; }

}  // namespace Engine
