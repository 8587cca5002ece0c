#pragma once
// The clips the game knows, by name, so that screen data can name a sound and sources can tell
// how long it lasts. Process-wide; filled at start-up by the platform or the app.
#include <cstddef>
#include <optional>
#include <string>

#include "engine/media/AudioClip.h"

namespace Engine {

class AudioClipLibrary {
public:
  // Adds the clip, or replaces the one of the same name. A clip without a name is ignored.
  static void Register(const AudioClip& clip);
  static std::optional<AudioClip> Find(const std::string& name);
  // Length in seconds of a registered clip; 0 for one not registered.
  static float LengthOf(const std::string& name);
  static void Remove(const std::string& name);
  static void Clear();
  static std::size_t Count();
};

}  // namespace Engine
