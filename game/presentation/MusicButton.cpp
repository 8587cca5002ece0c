/*
 * Binds the switch to the manager's music flag; without a manager it reads as off and setting it
 * does nothing.
 */
#include "game/presentation/MusicButton.h"

#include "game/presentation/AudioManager.h"

namespace Zorvik::Plenthor {

bool MusicButton::SettingIsOn() const {
  const AudioManager* audio = AudioManager::instance();
  return audio && audio->isMusicEnabled;
}

void MusicButton::SetSetting(bool on) {
  if (AudioManager* audio = AudioManager::instance()) audio->ToggleMusicStatus(on);
}

}  // namespace Zorvik::Plenthor
