#pragma once
// The settings layer of the canvas with its two menus, the small cards the main menu opens
// ("ReviewScreen", "AboutScreen", "LeaderboardScreen") and the app's bookkeeping object.
namespace Zorvik::Plenthor::Templates {

// Registers "UIScreens/ReviewScreen", "UIScreens/AboutScreen" and "UIScreens/LeaderboardScreen".
void RegisterSettingsTemplates();

// Builds the settings layer under the scene's "Canvas" and the "DateTimeManager" object, unless
// the scene has them. Needs the canvas.
void BuildSettingsLayer();

}  // namespace Zorvik::Plenthor::Templates
