/*
 * Tints the image on its object with the stored theme at each enabling, then with each announced
 * theme until it is disabled.
 */
#include "game/presentation/ThemeSpriteHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/presentation/ThemeManager.h"

namespace Zorvik::Plenthor {

void ThemeSpriteHandler::Awake() { image = GetObject()->GetComponent<Engine::Image>(); }

void ThemeSpriteHandler::OnEnable() {
  subscription_ = Engine::SubscribeMember(ThemeManager::OnThemeChangedEvent, this, &ThemeSpriteHandler::OnThemeChangedEvent);
  // Catches up with a theme change announced while this was disabled and so not subscribed.
  OnThemeChangedEvent(ThemeManager::StoredThemeIsDark());
}

// The event is static and outlives this object, so the subscription must not stay behind.
void ThemeSpriteHandler::OnDisable() { ThemeManager::OnThemeChangedEvent.Unsubscribe(subscription_); }

void ThemeSpriteHandler::OnThemeChangedEvent(bool isDarkTheme) {
  Engine::Image* img = image.Get();
  if (!img) return;
  if (ThemeColors.size() < 2) {
    Engine::Log::Error("ThemeSpriteHandler on " + GetObject()->Path() + " needs two colours");
    return;
  }
  img->SetColor(ThemeColors[isDarkTheme ? 0 : 1]);
}

}  // namespace Zorvik::Plenthor
