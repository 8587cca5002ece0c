#pragma once
// Opening screens from their templates, as the window stack does it: the copy takes the
// template's name, goes under the UI canvas and fills it. Until the window stack exists, the
// play screen is opened here directly, one at a time.
#include <string>

#include "engine/core/Object.h"
#include "game/gameplay/GameMode.h"

namespace Zorvik::Plenthor {

// The screen "UIScreens/<name>" under the canvas, named `name`; null (logged) without a template or canvas.
Engine::Object* OpenScreenFromTemplate(const std::string& name);

// Sets the mode and opens its play screen ("GamePlay", or "GamePlay_hex" named "GamePlay"),
// destroying at once the play screen that was open.
Engine::Object* OpenPlayScreen(GameMode mode);

// The open play screen, or null.
Engine::Object* FindPlayScreen();

}  // namespace Zorvik::Plenthor
