/*
 * Computes easing curves and their printable names; a value outside the enum falls back to linear
 * progress and "?".
 */
#include "engine/flow/Easing.h"

#include <cmath>

namespace Engine {

float EaseValue(Ease ease, float t) {
  const float s = kBackOvershoot;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InBack: return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack: {
      // Measured back from the end: t = 1 gives u = 0 and a result of 1.
      const float u = t - 1.0f;
      return 1.0f + u * u * ((s + 1.0f) * u + s);
    }
  }
  return t;
}

const char* EaseName(Ease ease) {
  switch (ease) {
    case Ease::Linear: return "linear";
    case Ease::OutExpo: return "outExpo";
    case Ease::InBack: return "inBack";
    case Ease::OutBack: return "outBack";
  }
  return "?";
}

}  // namespace Engine
