#pragma once
// The settings menu's panel hangs from the menu button at the top right and reaches far down the
// screen. While the house banner holds the screen's bottom, the panel draws smaller (from its top
// right corner, so it still hangs from the button) until its foot is clear of the banner's top;
// without a banner, or where the screen is tall enough, it keeps its full size.
#include "engine/core/Component.h"

namespace Zorvik::Plus {

class MenuPanelFit : public Engine::Component {
public:
  // The gap kept between the panel's foot and the banner's top (reference units).
  static constexpr float kMargin = 20;

  // The panel's scale for a panel `top` units below the canvas's top edge and `height` tall, on a
  // canvas `canvasHeight` tall whose bottom `reserved` units the banner takes: 1 where it fits.
  static float FitFor(float top, float height, float canvasHeight, float reserved);

  // The share of the open animation (0 closed, 1 open; 1 until it first plays); the panel's
  // scale is this times the fit.
  void SetOpenness(float openness);
  float Fit() const { return fit_; }

  void LateUpdate() override;

private:
  void Apply();

  float openness_ = 1, fit_ = 1;  // as built: full size
};

}  // namespace Zorvik::Plus
