/*
 * Binds the switch to the theme manager's flag; with no manager it reads as off and a change does
 * nothing.
 */
#include "game/presentation/ThemeButton.h"

#include "game/presentation/ThemeManager.h"

namespace Zorvik::Plenthor {

bool ThemeButton::SettingIsOn() const {
  const ThemeManager* theme = ThemeManager::instance();
  return theme && theme->isDarkTheme;
}

void ThemeButton::SetSetting(bool on) {
  if (ThemeManager* theme = ThemeManager::instance()) theme->ToggleThemeStatus(on);
}

}  // namespace Zorvik::Plenthor
