#pragma once
// The game's colour equality: the sum of the squared differences of the four channels below 1e-10.
#include "engine/core/Math.h"

namespace Zorvik::Plenthor {

inline bool ColorsEqual(const Engine::Color& a, const Engine::Color& b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

}  // namespace Zorvik::Plenthor
