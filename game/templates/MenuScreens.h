#pragma once
// The screens around the play: the main screen with its mode buttons, the two quit
// confirmations and the mode introductions, as templates under "UIScreens/".
namespace Zorvik::Plenthor::Templates {

// Registers "UIScreens/MainScreen", "UIScreens/Quit-Confirm-Game", "UIScreens/Quit-Confirm-Play"
// and the introduction screens with Engine::Resources. Safe to call again.
void RegisterMenuTemplates();

// Opens the main screen of a starting app as the bottom of the window stack, unless one is open.
// Needs the application root (BuildPersistentObjects) and the templates.
void BuildMainScreen();

}  // namespace Zorvik::Plenthor::Templates
