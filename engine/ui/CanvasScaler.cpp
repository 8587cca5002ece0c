/*
 * Derives one scale factor from how the screen compares with a reference resolution, blending the
 * width and height ratios.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/Screen.h"

namespace Engine {

float CanvasScaler::ScaleFactor() const {
  return ScaleFactorFor(Screen::size(), referenceResolution, matchWidthOrHeight);
}

float CanvasScaler::ScaleFactorFor(Vec2 screen, Vec2 reference, float match) {
  if (!(reference.x > 0) || !(reference.y > 0) || !(screen.x > 0) || !(screen.y > 0)) return 1;
  const double m = std::isnan(match) ? 0.0 : Clamp01(match);
  const double logW = std::log2(static_cast<double>(screen.x) / reference.x);
  const double logH = std::log2(static_cast<double>(screen.y) / reference.y);
  // Blending logarithms balances opposite ratios: width 2 and height 0.5 at match 0.5 give 2^0 =
  // 1, where a plain average gives 1.25.
  return static_cast<float>(std::exp2(logW + (logH - logW) * m));
}

}  // namespace Engine
