/*
 * Adds the object's rectangle to the draw list as a single tinted item.
 */
#include "engine/ui/Image.h"

#include "engine/core/Object.h"
#include "engine/render/DrawList.h"

namespace Engine {

void Image::AddDrawItems(DrawList& list, const Affine& world) {
  DrawItem item;
  item.kind = sprite.empty() ? DrawItem::Kind::Rect : DrawItem::Kind::Sprite;
  item.world = world;
  item.min = GetObject()->RectMin();
  item.size = GetObject()->RectSize();
  item.color = color;
  // Points at this component's own string, not a copy.
  if (!sprite.empty()) item.name = &sprite;
  list.Add(item);
}

}  // namespace Engine
