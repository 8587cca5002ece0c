#pragma once
// A sprite, by name, stretched over the object's rectangle and tinted by the colour.
#include <string>
#include <utility>

#include "engine/ui/Graphic.h"

namespace Engine {

class Image : public Graphic {
public:
  Image() = default;
  explicit Image(std::string spriteName) : sprite(std::move(spriteName)) {}

  std::string sprite;  // empty: a plain coloured rectangle

  void SetSprite(std::string name) { sprite = std::move(name); }

  void AddDrawItems(DrawList& list, const Affine& world) override;
};

}  // namespace Engine
