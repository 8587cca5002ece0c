#pragma once
// Recolours the text on its object with the theme.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace Zorvik::Plenthor {

class ThemeTextHandler : public Engine::Component {
public:
  std::vector<Engine::Color> ThemeColors;  // [0] dark, [1] light
  Engine::Handle<Engine::Text> text;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnThemeChangedEvent(bool isDarkTheme);
  void RemapReferences(const Engine::CloneMap& map) override { map.Remap(text); }

private:
  Engine::SubscriptionId subscription_ = 0;
};

}  // namespace Zorvik::Plenthor
