#pragma once
// Opening screens from their templates for tools and tests. With a GameController in the scene
// they go through its window stack (SpawnUIScreen); without one (a scene built by hand) the copy
// is placed under the "Canvas" root the same way: named after its template, filling the canvas.
#include <string>

#include "engine/core/Object.h"
#include "game/gameplay/GameMode.h"

namespace Zorvik::Plenthor {

// The screen "UIScreens/<name>" under the canvas, named `name`; null (logged) without a template or canvas.
Engine::Object* OpenScreenFromTemplate(const std::string& name);

// Sets the mode and opens its play screen ("GamePlay", or "GamePlay_hex" named "GamePlay"),
// destroying at once the play screen that was open. Through the window stack the new screen is
// pushed and replaces the top screen (the main screen, normally).
Engine::Object* OpenPlayScreen(GameMode mode);

// The open play screen, or null.
Engine::Object* FindPlayScreen();

}  // namespace Zorvik::Plenthor
