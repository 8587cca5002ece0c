#pragma once
// The sprites the game knows, by name, each with the description the renderer draws it from.
// Process-wide; filled at start-up by the game's content.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/media/SpriteDesc.h"

namespace Engine {

class SpriteLibrary {
public:
  // Adds the sprite, or replaces the one of the same name. A sprite without a name is ignored.
  static void Register(const std::string& name, const SpriteDesc& desc);
  // The description, or null. The pointer stays valid until that name is removed or the library cleared.
  static const SpriteDesc* Find(const std::string& name);
  static bool Has(const std::string& name);
  // Every registered name, sorted.
  static std::vector<std::string> Names();
  static void Remove(const std::string& name);
  static void Clear();
  static std::size_t Count();
  // Changes with every registration and removal: a picture drawn from the descriptions is out of
  // date when it has changed.
  static std::uint64_t Generation();
};

}  // namespace Engine
