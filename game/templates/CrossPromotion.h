#pragma once
// The maker's apps on the settings layer: the row of four entries the settings menu shows (over
// its dimmer, along the bottom of the screen), the entry template, and the link window.
#include <optional>
#include <string>

#include "engine/core/Object.h"

namespace Zorvik::Plenthor::Templates {

// Builds both under `layer` (the settings layer), after the menus so they are drawn over them;
// the apps are those of assets/house_apps.tsv, with their words of assets/house_apps_words.tsv.
void BuildCrossPromotion(Engine::Object* layer);

// The apps' row alone, from the list `list` (none: no entries) and the words table `words`
// (none: English), replacing the one `layer` has.
Engine::Object* BuildMakerApps(Engine::Object* layer, const std::optional<std::string>& list,
                               const std::optional<std::string>& words = std::nullopt);

}  // namespace Zorvik::Plenthor::Templates
