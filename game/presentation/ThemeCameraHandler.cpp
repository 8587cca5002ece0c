/*
 * Paints the camera's background from the stored theme on waking, then repaints at each theme
 * announcement received between enabling and disabling.
 */
#include "game/presentation/ThemeCameraHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Camera.h"
#include "game/presentation/ThemeManager.h"

namespace Zorvik::Plenthor {

// Nothing is subscribed yet at this point, so the first colour has to be read, not awaited.
void ThemeCameraHandler::Awake() { OnThemeChangedEvent(ThemeManager::StoredThemeIsDark()); }

void ThemeCameraHandler::OnEnable() {
  subscription_ = Engine::SubscribeMember(ThemeManager::OnThemeChangedEvent, this, &ThemeCameraHandler::OnThemeChangedEvent);
}

void ThemeCameraHandler::OnDisable() { ThemeManager::OnThemeChangedEvent.Unsubscribe(subscription_); }

void ThemeCameraHandler::OnThemeChangedEvent(bool isDarkTheme) {
  auto* cam = GetObject()->GetComponent<Engine::Camera>();
  if (!cam) return;
  // Both entries are required whichever theme is on; a shorter list leaves the background as it
  // was.
  if (ThemeColors.size() < 2) {
    Engine::Log::Error("ThemeCameraHandler on " + GetObject()->Path() + " needs two colours");
    return;
  }
  cam->SetBackgroundColor(ThemeColors[isDarkTheme ? 0 : 1]);
}

}  // namespace Zorvik::Plenthor
