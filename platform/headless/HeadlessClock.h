#pragma once
// The headless clock: every frame is exactly 1/60 s, whatever the game's target frame rate, so
// that a wait of 2.4 s is 144 frames in every run.
#include <cmath>
#include <cstdint>

namespace Platform::Headless {

struct HeadlessClock {
  static constexpr double kFrame = 1.0 / 60.0;
  // Whole frames in `seconds`, rounded to the nearest frame.
  static std::int64_t FramesFor(double seconds) { return static_cast<std::int64_t>(std::llround(seconds * 60.0)); }
};

}  // namespace Platform::Headless
