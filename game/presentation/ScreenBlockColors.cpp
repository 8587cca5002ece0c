/*
 * Replaces both lists of the shared colour table with this screen's own on every enabling.
 */
#include "game/presentation/ScreenBlockColors.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/presentation/GameBlockColors.h"

namespace Zorvik::Plenthor {

void ScreenBlockColors::OnEnable() {
  GameBlockColors* table = GameBlockColors::instance.Get();
  if (!table) {
    Engine::Log::Error(GetObject()->Path() + ": no block colour table to give this screen's piece colours to");
    return;
  }
  // Copied, not moved, so the entries are still here for the next time the screen is enabled.
  table->DarkThemeBlockColorData = DarkThemeBlockColorData;
  table->LightThemeBlockColorData = LightThemeBlockColorData;
}

}  // namespace Zorvik::Plenthor
