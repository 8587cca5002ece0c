#pragma once
// The piece looks of one play screen. The block colour table is process-wide, but the square and
// the hexagonal screens draw their pieces with different cell sprites: the open screen puts its
// own entries into the table when it is enabled, before its tray deals (pieces take their look
// from the table when they are enabled).
#include <vector>

#include "engine/core/Component.h"
#include "game/presentation/colorData.h"

namespace Zorvik::Plenthor {

class ScreenBlockColors : public Engine::Component {
public:
  std::vector<colorData> DarkThemeBlockColorData;
  std::vector<colorData> LightThemeBlockColorData;

  void OnEnable() override;
};

}  // namespace Zorvik::Plenthor
