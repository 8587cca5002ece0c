#pragma once
// Recolours the background of the camera on its object with the theme.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace Zorvik::Plenthor {

class ThemeCameraHandler : public Engine::Component {
public:
  std::vector<Engine::Color> ThemeColors;  // [0] dark, [1] light

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnThemeChangedEvent(bool isDarkTheme);

private:
  Engine::SubscriptionId subscription_ = 0;
};

}  // namespace Zorvik::Plenthor
