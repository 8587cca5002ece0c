/*
 * Turns piece colours into names and looks, with one registered table for the process. InTheme
 * leads from a sprite to a colour name, and Find from that name to the wanted theme's entry. The
 * returned pointers point into the lists, so they must not be kept once a list is replaced.
 */
#include "game/presentation/GameBlockColors.h"

#include <cstring>

#include "engine/core/Object.h"

const char* BlockColorNameText(BlockColorName name) {
  switch (name) {
    case BlockColorName::RED: return "RED";
    case BlockColorName::GREEN: return "GREEN";
    case BlockColorName::BLUE: return "BLUE";
    case BlockColorName::PURPLE: return "PURPLE";
    case BlockColorName::YELLOW: return "YELLOW";
    case BlockColorName::ORANGE: return "ORANGE";
    case BlockColorName::BROWN: return "BROWN";
  }
  // A value outside the enumeration reads as RED.
  return "RED";
}

// The match is exact and case-sensitive: "red" returns false and leaves `out` untouched.
bool ParseBlockColorName(const char* text, BlockColorName& out) {
  if (!text) return false;
  for (int i = 0; i < kBlockColorCount; ++i) {
    const auto n = static_cast<BlockColorName>(i);
    if (std::strcmp(text, BlockColorNameText(n)) == 0) {
      out = n;
      return true;
    }
  }
  return false;
}

void GameBlockColors::Awake() {
  // One table per process: a second one removes its own object.
  if (GameBlockColors* live = instance.Get(); live && live != this) {
    Engine::Object::Destroy(GetObject());
    return;
  }
  instance = this;
}

const colorData* GameBlockColors::Find(bool darkTheme, BlockColorName name) const {
  for (const auto& d : darkTheme ? DarkThemeBlockColorData : LightThemeBlockColorData)
    if (d.blockColorName == name) return &d;
  return nullptr;
}

const colorData* GameBlockColors::InTheme(bool darkTheme, const std::string& sprite) const {
  if (sprite.empty()) return nullptr;
  // The dark list is searched first, so it decides the colour when both lists use the sprite.
  for (const auto* list : {&DarkThemeBlockColorData, &LightThemeBlockColorData})
    for (const auto& d : *list)
      if (d.Sprite == sprite) return Find(darkTheme, d.blockColorName);
  return nullptr;
}
