#pragma once
// The music switch: on (the knob on the right) plays the music.
#include "game/presentation/SettingSwitch.h"

namespace Zorvik::Plenthor {

class MusicButton : public SettingSwitch {
public:
  void initMusicStatus() { PlaceForSetting(); }
  bool SettingIsOn() const override;

protected:
  void SetSetting(bool on) override;
  const char* InitName() const override { return "initMusicStatus"; }
};

}  // namespace Zorvik::Plenthor
