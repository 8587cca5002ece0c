/*
 * Binds the switch to the manager's sound flag; with no manager it shows off and a change is
 * dropped.
 */
#include "game/presentation/SoundButton.h"

#include "game/presentation/AudioManager.h"

namespace Zorvik::Plenthor {

bool SoundButton::SettingIsOn() const {
  const AudioManager* audio = AudioManager::instance();
  return audio && audio->isSoundEnabled;
}

void SoundButton::SetSetting(bool on) {
  if (AudioManager* audio = AudioManager::instance()) audio->ToggleSoundStatus(on);
}

}  // namespace Zorvik::Plenthor
