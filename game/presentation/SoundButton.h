#pragma once
// The sound switch: on (the knob on the right) plays the sound effects.
#include "game/presentation/SettingSwitch.h"

namespace Zorvik::Plenthor {

class SoundButton : public SettingSwitch {
public:
  void initSoundStatus() { PlaceForSetting(); }
  bool SettingIsOn() const override;

protected:
  void SetSetting(bool on) override;
  const char* InitName() const override { return "initSoundStatus"; }
};

}  // namespace Zorvik::Plenthor
