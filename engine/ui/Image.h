#pragma once
// A sprite, by name, stretched over the object's rectangle and tinted by the colour.
#include <string>
#include <utility>

#include "engine/ui/Graphic.h"

namespace Engine {

class Image : public Graphic {
public:
  Image() = default;
  explicit Image(std::string spriteName) : sprite_(std::move(spriteName)) {}

  // Empty: a plain coloured rectangle.
  const std::string& GetSprite() const { return sprite_; }
  // Into the name's storage: a pooled cell's new sprite allocates nothing.
  void SetSprite(const std::string& name) { DrawStamp::Change(sprite_, name); }

  void AddDrawItems(DrawList& list, const Affine& world) override;

private:
  std::string sprite_;
};

}  // namespace Engine
