#pragma once
// Raw input as the platform reports it: pointer events in screen pixels (origin at the lower left,
// y up) and key presses. The platform queues them at any time; the frame's input step hands the
// pointer events to the UI event dispatcher and makes the keys readable for that one frame.
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

enum class Key { Back, C };  // Back: Escape on a keyboard, the back button of a phone, mouse or remote

enum class PointerAction { Down, Move, Up };

struct PointerInput {
  PointerAction action = PointerAction::Down;
  Vec2 position;  // screen pixels, y up
  int pointerId = 0;
};

class Input {
public:
  static void QueuePointer(PointerInput e);
  static void QueueKeyDown(Key key);
  static void QueueKeyUp(Key key);

  // True only in the frame in which the key went down (a held key does not repeat).
  static bool GetKeyDown(Key key);
  static bool GetKey(Key key);
  static Vec2 LastPointerPosition();

  // Frame step: moves queued key presses into this frame's state.
  static void BeginFrame();
  // Takes the pointer events queued since the last call.
  static std::vector<PointerInput> TakePointerEvents();
  // The same into `into` (emptied first), trading buffers so that neither side allocates again.
  static void TakePointerEvents(std::vector<PointerInput>& into);
  static void Reset();
};

}  // namespace Engine
