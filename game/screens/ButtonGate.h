#pragma once
// The opening of every button handler of the screens: the input gate's test, then the click.
#include "game/presentation/AudioManager.h"
#include "game/screens/InputManager.h"

namespace Zorvik::Plenthor {

// Whether the press may act; an accepted press closes the gate for `delay` seconds. A scene
// without a gate (a screen built on its own) lets every press through.
inline bool PassInputGate(float delay) {
  InputManager* gate = InputManager::instance.Get();
  return !gate || gate->canInput(delay, true);
}

inline void PlayClick() {
  if (AudioManager* audio = AudioManager::instance()) audio->PlayButtonClickSound();
}

}  // namespace Zorvik::Plenthor
