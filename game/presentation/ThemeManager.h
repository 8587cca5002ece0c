#pragma once
// The colour theme: held here, kept in the store under "isDarkTheme" (0 = dark) and announced to
// everything that recolours with it.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Zorvik::Plenthor {

class ThemeManager : public Engine::Component {
public:
  static inline Engine::Event<bool> OnThemeChangedEvent;  // isDarkTheme
  static inline Engine::Handle<ThemeManager> _instance;

  // The registered manager; when none is yet, the first one in the scene is registered.
  static ThemeManager* instance();

  bool isDarkTheme = false;  // the scene's initial value until the store is read

  void Awake() override;
  void OnEnable() override;

  void initThemeStatus();
  void ToggleThemeStatus(bool state);

  // The theme as stored; an absent key reads as the manager's current theme (dark when there is none).
  static bool StoredThemeIsDark();
};

}  // namespace Zorvik::Plenthor
