/*
 * Keeps the frame times by deriving them from the frame count while frames are even, and by
 * summing once they are not, until Reset starts over.
 */
#include "engine/core/Time.h"

#include <cmath>

namespace Engine {

void Time::Reset() {
  time_ = deltaTime_ = unscaledTime_ = unscaledDeltaTime_ = 0;
  frameCount_ = 0;
  uniformDelta_ = -1;
  uniformRate_ = 0;
  uniformReal_ = uniformScaled_ = true;
  timeScale_ = 1;
  targetFrameRate_ = -1;
}

void Time::Advance(double realDelta) {
  // Negated so that NaN, as well as a negative step, counts as 0.
  if (!(realDelta >= 0)) realDelta = 0;
  if (uniformDelta_ < 0) {
    uniformDelta_ = realDelta;
    const double rate = realDelta > 0 ? std::round(1.0 / realDelta) : 0;
    uniformRate_ = rate > 0 && std::fabs(1.0 / realDelta - rate) < 1e-6 ? rate : 0;
  }
  // Once cleared, a flag stays so until Reset; sums then continue from the last exact value.
  if (realDelta != uniformDelta_ || uniformRate_ == 0) uniformReal_ = uniformScaled_ = false;
  if (timeScale_ != 1) uniformScaled_ = false;
  ++frameCount_;
  unscaledDeltaTime_ = realDelta;
  deltaTime_ = realDelta * timeScale_;
  const double exact = uniformRate_ > 0 ? static_cast<double>(frameCount_) / uniformRate_ : 0;
  unscaledTime_ = uniformReal_ ? exact : unscaledTime_ + realDelta;
  time_ = uniformScaled_ ? exact : time_ + deltaTime_;
}

}  // namespace Engine
