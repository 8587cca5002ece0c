/*
 * Colours the text on its object from the manager's current theme on waking and at each enabling,
 * and from the announced value while subscribed.
 */
#include "game/presentation/ThemeTextHandler.h"

#include "engine/core/Object.h"
#include "game/presentation/ThemeManager.h"

namespace Zorvik::Plenthor {

namespace {
// Reads the manager's member, not the store; with no manager the answer is dark, which picks
// ThemeColors[0].
bool CurrentThemeIsDark() {
  const ThemeManager* m = ThemeManager::instance();
  return m ? m->isDarkTheme : true;
}
}  // namespace

void ThemeTextHandler::Awake() {
  // The handle is filled before the first recolouring, which would otherwise return without a
  // text.
  text = GetObject()->GetComponent<Engine::Text>();
  OnThemeChangedEvent(CurrentThemeIsDark());
}

void ThemeTextHandler::OnEnable() {
  subscription_ = Engine::SubscribeMember(ThemeManager::OnThemeChangedEvent, this, &ThemeTextHandler::OnThemeChangedEvent);
  OnThemeChangedEvent(CurrentThemeIsDark());
}

void ThemeTextHandler::OnDisable() { ThemeManager::OnThemeChangedEvent.Unsubscribe(subscription_); }

void ThemeTextHandler::OnThemeChangedEvent(bool isDarkTheme) {
  Engine::Text* t = text.Get();
  if (!t || ThemeColors.size() < 2) return;  // a text with too few colours keeps its own
  t->SetColor(ThemeColors[isDarkTheme ? 0 : 1]);
}

}  // namespace Zorvik::Plenthor
