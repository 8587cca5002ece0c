#pragma once
// The theme switch: on (the knob on the right) is the dark theme.
#include "game/presentation/SettingSwitch.h"

namespace Zorvik::Plenthor {

class ThemeButton : public SettingSwitch {
public:
  void initThemeStatus() { PlaceForSetting(); }
  bool SettingIsOn() const override;

protected:
  void SetSetting(bool on) override;
  const char* InitName() const override { return "initThemeStatus"; }
};

}  // namespace Zorvik::Plenthor
