#pragma once
// One piece colour's look in one theme.
#include <string>

#include "engine/core/Math.h"
#include "game/presentation/BlockColorName.h"

struct colorData {
  BlockColorName blockColorName = BlockColorName::RED;
  Engine::Color color;        // the hint colour handed to the piece's shape
  Engine::Color SpriteColor;  // tint of the piece's cells and of the board cells it fills
  std::string Sprite;         // cell sprite, by name
  std::string Particle;       // burst template, by resource path
};
