/*
 * Turns an image into one draw item: its local rectangle, world transform and colour, plus any
 * sprite name.
 */
#include "engine/ui/Image.h"

#include "engine/core/Object.h"
#include "engine/render/DrawList.h"

namespace Engine {

void Image::AddDrawItems(DrawList& list, const Affine& world) {
  DrawItem item;
  item.kind = sprite_.empty() ? DrawItem::Kind::Rect : DrawItem::Kind::Sprite;
  item.world = world;
  item.min = GetObject()->RectMin();
  item.size = GetObject()->RectSize();
  item.color = GetColor();
  // Points at the member itself, not a copy, so a later SetSprite shows through the item.
  if (!sprite_.empty()) item.name = &sprite_;
  list.Add(item);
}

}  // namespace Engine
