#pragma once
// The banner: asked for once a run, at start-up, and only on a screen at least 1.7 times as tall
// as it is wide; the network shows it along the bottom edge once it has loaded.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace Zorvik::Plus {

class BAD : public Engine::Component {
public:
  static constexpr double kMinAspect = 1.7;  // height / width

  static inline Engine::Handle<BAD> BADs;

  std::string appId = "house-7d41c2";
  std::string adUnitId = "house-banner";
  Engine::Vec2 adSize{};  // the standard banner, 320 x 50 points, once asked for
  bool requested = false, loaded = false;

  void Awake() override { BADs = this; }
  void Start() override;

  // Whether a screen of that size in pixels gets a banner.
  static bool AspectTakesBanner(Engine::Vec2 screen);
  void RequestBanner();
};

}  // namespace Zorvik::Plus
