#pragma once
// A switch bound to one on/off setting (theme, sound, music). Each time it is enabled it places
// its knob to match the setting 0.1 s later, by the initialiser's name; each report plays the
// click and then sets the setting, so that turning the sound off still clicks once and turning
// it on does not. A report that leaves the setting as it was (a knob dragged and let go on its
// own side) sets nothing: the click alone sounds.
#include <string>

#include "game/presentation/ToggleButton.h"

namespace Zorvik::Plenthor {

class SettingSwitch : public ToggleButton {
public:
  static constexpr double kInitDelaySeconds = 0.1;

  void OnEnable() override;
  void OnToggleStatusChanged(bool status) override;

  // The knob at the setting's end, at once.
  void PlaceForSetting() { PlaceKnob(SettingIsOn()); }

  virtual bool SettingIsOn() const = 0;

protected:
  bool CancelledDragEndsOn() const override { return SettingIsOn(); }
  virtual void SetSetting(bool on) = 0;
  // The delayed initialiser's name ("initThemeStatus", ...).
  virtual const char* InitName() const = 0;
};

}  // namespace Zorvik::Plenthor
