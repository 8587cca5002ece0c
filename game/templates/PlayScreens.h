#pragma once
// The app's content: registers every template of the game ("UIScreens/GamePlay",
// "UIScreens/GamePlay_hex", the burst effects, ...) and builds the persistent game objects of the
// main scene.
namespace Zorvik::Plenthor::Templates {

// Registers all templates with Engine::Resources. Safe to call again.
void RegisterTemplates();

// The persistent objects of the main scene: theme manager, colour table, saved-game owner, and the
// sound, input gate and application root objects (BuildAudioAndInput).
void BuildPersistentObjects();

}  // namespace Zorvik::Plenthor::Templates
