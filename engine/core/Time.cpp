#include "engine/core/Time.h"

namespace Engine {

void Time::Reset() {
  time_ = deltaTime_ = unscaledTime_ = unscaledDeltaTime_ = 0;
  frameCount_ = 0;
  timeScale_ = 1;
  targetFrameRate_ = -1;
}

void Time::Advance(double realDelta) {
  if (realDelta < 0) realDelta = 0;
  unscaledDeltaTime_ = realDelta;
  unscaledTime_ += realDelta;
  deltaTime_ = realDelta * timeScale_;
  time_ += deltaTime_;
  ++frameCount_;
}

}  // namespace Engine
