#pragma once
// The piece component: shape, weight in the tray's draw, and its colour in both themes.
#include "engine/core/Object.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/board/BlockShape.h"
#include "game/presentation/colorData.h"

namespace Zorvik::Plenthor {

class Block : public Engine::Component {
public:
  BlockShape ObjectDetails;
  int blockProbability = 1;
  Engine::Vec3 OrigionalScale = Engine::Vec3::One();
  BlockColorName thisBlockColorName = BlockColorName::RED;
  colorData DarkColorData;
  colorData LightColorData;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void RemapReferences(const Engine::CloneMap& map) override { map.Remap(ObjectDetails.ColliderObject); }

  void ResetScaling();
  void ThemeManager_OnThemeChangedEvent(bool isDarkTheme);

private:
  Engine::SubscriptionId subscription_ = 0;
};

}  // namespace Zorvik::Plenthor
