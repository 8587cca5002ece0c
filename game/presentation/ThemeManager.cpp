/*
 * Holds the current theme flag for one registered manager and mirrors it in the preferences.
 * OnEnable loads the stored value, while ToggleThemeStatus sets, stores and announces a new one.
 */
#include "game/presentation/ThemeManager.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/data/Prefs.h"

namespace Zorvik::Plenthor {

ThemeManager* ThemeManager::instance() {
  if (ThemeManager* live = _instance.Get()) return live;
  if (Engine::Scene* scene = Engine::Scene::Current()) _instance = scene->FindObjectOfType<ThemeManager>(true);
  return _instance.Get();
}

void ThemeManager::Awake() {
  ThemeManager* live = _instance.Get();
  // A duplicate on the live manager's own object is spared, since destroying that object would
  // take the live one too.
  if (live && live != this && live->GetObject() != GetObject()) {
    Engine::Object::Destroy(GetObject());
    return;
  }
  if (!live) _instance = Engine::Scene::Current()->FindObjectOfType<ThemeManager>(true);
  if (!_instance) _instance = this;
}

void ThemeManager::OnEnable() { initThemeStatus(); }

void ThemeManager::initThemeStatus() {
  // An absent key falls back to the current flag: true gives 0, which reads back as dark.
  const int value = Engine::Prefs::GetInt("isDarkTheme", isDarkTheme ? 0 : 1);
  isDarkTheme = value == 0;
  if (value != 0) OnThemeChangedEvent.Raise(false);
}

void ThemeManager::ToggleThemeStatus(bool state) {
  isDarkTheme = state;
  Engine::Prefs::SetInt("isDarkTheme", state ? 0 : 1);
  OnThemeChangedEvent.Raise(isDarkTheme);
}

bool ThemeManager::StoredThemeIsDark() {
  const ThemeManager* m = instance();
  const bool current = m ? m->isDarkTheme : true;
  return Engine::Prefs::GetInt("isDarkTheme", current ? 0 : 1) == 0;
}

}  // namespace Zorvik::Plenthor
