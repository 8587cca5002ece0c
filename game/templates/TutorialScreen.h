#pragma once
// What the tutorial's play screen "GamePlay_help" adds to an ordinary classic play screen: the
// tutorial component with its starting board, the step texts, the frame over the lit line and the
// pointing hand, drawn above the board and the tray.
#include "engine/core/Object.h"
#include "game/templates/PlayScreenLayout.h"

namespace Zorvik::Plenthor::Templates {

// `root` is a finished square play screen (BuildPlayScreen) whose tray holds the tutorial's pieces.
void AddTutorial(Engine::Object& root, const PlayScreenLayout& layout);

}  // namespace Zorvik::Plenthor::Templates
