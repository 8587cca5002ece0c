#pragma once
// A count of the changes to what the scenes show: every change a draw list would see (an
// object's transform, rectangle, activity, place in the tree or components; a component's
// enabled flag; a drawable's colour, sprite, text or font; a camera's view; a particle moving;
// the sprite descriptions or the language changing) moves it on. A frame loop that finds it where
// it was when it last built a list knows that the list would come out the same, and skips building
// and hashing it.
//
// It only ever moves forward, and moves for changes that end up not showing (under an inactive
// object, a colour set back the same frame) too: it says "maybe changed", never "the same" wrongly.
// One counter for every scene of the process, kept on the game thread.
#include <cstdint>

namespace Engine {

class DrawStamp {
public:
  static std::uint64_t Value() { return value_; }
  static void Bump() { ++value_; }
  // A drawable's or a camera's setter: `field` takes `value` (into its own storage) and the stamp
  // moves on, unless they are equal already.
  template <typename T>
  static void Change(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Bump();
  }
  static void Reset() { value_ = 0; }  // tests only

private:
  static inline std::uint64_t value_ = 0;
};

}  // namespace Engine
