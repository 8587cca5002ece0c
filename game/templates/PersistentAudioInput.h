#pragma once
// The persistent sound and input objects of the main scene: "AudioManager", "BackgroundMusic",
// "InputManager" and the application root "GameController".
namespace Zorvik::Plenthor::Templates {

// Builds those of them the current scene does not have yet. The scene's "EventSystem" object must
// exist already: the input gate switches its event system off while it is closed.
void BuildAudioAndInput();

}  // namespace Zorvik::Plenthor::Templates
