#pragma once
// Scales a canvas with the screen: the layout is authored at a reference resolution and the scale
// factor blends between fitting the width and fitting the height, on a log scale, so that a screen
// twice as wide and half as high comes out at 1 with an even match.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class CanvasScaler : public Component {
public:
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;  // 0 fits the width, 1 the height

  // 2^lerp(log2(screen width / reference width), log2(screen height / reference height), match);
  // 1 for a reference size that is not positive.
  float ScaleFactor() const;
  static float ScaleFactorFor(Vec2 screen, Vec2 reference, float match);
};

}  // namespace Engine
