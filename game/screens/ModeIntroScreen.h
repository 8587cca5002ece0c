#pragma once
// The screen shown the first time a mode with an introduction is chosen. For now it only offers
// the way on: its play button leaves the introduction and opens the mode's play screen.
#include "engine/core/Component.h"
#include "game/gameplay/GameMode.h"

namespace Zorvik::Plenthor {

class ModeIntroScreen : public Engine::Component {
public:
  GameMode mode = GameMode::classic;  // the mode this introduction leads into

  void OnPlayButtonPressed();
};

}  // namespace Zorvik::Plenthor
