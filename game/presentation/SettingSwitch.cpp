#include "game/presentation/SettingSwitch.h"

#include "game/presentation/AudioManager.h"

namespace Zorvik::Plenthor {

void SettingSwitch::OnEnable() {
  Invoke(InitName(), kInitDelaySeconds, [this] { PlaceForSetting(); });
}

void SettingSwitch::OnToggleStatusChanged(bool status) {
  if (AudioManager* audio = AudioManager::instance()) audio->PlayButtonClickSound();
  // Setting the same state again would restart the music from its beginning.
  if (status != SettingIsOn()) SetSetting(status);
}

}  // namespace Zorvik::Plenthor
