/*
 * Picks the name and pitch to show for an app in a given language.
 */
#include "game/services/AppInfo.h"

#include "engine/core/Log.h"

namespace Zorvik::Plus {

AppWords AppInfo::In(const std::string& language) const {
  if (language == "English" || language.empty()) return {name, pitch};
  const auto it = words.find(language);
  if (it == words.end()) {
    Engine::Log::Info("app list: no " + language + " words for " + id + "; shown in English");
    return {name, pitch};
  }
  // The pitch is taken as it stands: an empty one stays empty, where an empty name falls back to
  // English.
  return {it->second.name.empty() ? name : it->second.name, it->second.pitch};
}

}  // namespace Zorvik::Plus
