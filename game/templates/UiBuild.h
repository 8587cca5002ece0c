#pragma once
// The small building steps every screen template uses: anchored rectangles, stretched layers and
// images.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace Zorvik::Plenthor::Templates {

// A rectangle anchored at one point of its parent, centred on `position` from there.
inline Engine::Object* Rect(const std::string& name, Engine::Object* parent, Engine::Vec2 anchor,
                            Engine::Vec2 position, Engine::Vec2 size) {
  Engine::Object* o = Engine::Object::Create(name, parent);
  o->SetAnchors(anchor, anchor);
  o->SetAnchoredPosition(position);
  o->SetSizeDelta(size);
  return o;
}

// An object filling its parent.
inline Engine::Object* Stretched(const std::string& name, Engine::Object* parent) {
  Engine::Object* o = Engine::Object::Create(name, parent);
  o->StretchToParent();
  return o;
}

inline Engine::Image* AddImage(Engine::Object* o, const std::string& sprite, Engine::Color color, bool catchesPointer) {
  auto* image = o->AddComponent<Engine::Image>(sprite);
  image->SetColor(color);
  image->raycastTarget = catchesPointer;
  return image;
}

}  // namespace Zorvik::Plenthor::Templates
