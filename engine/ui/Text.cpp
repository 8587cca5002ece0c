/*
 * Turns a text component into one draw item spanning its object's rectangle; empty text adds none.
 */
#include "engine/ui/Text.h"

#include "engine/core/Object.h"
#include "engine/render/DrawList.h"

namespace Engine {

void Text::AddDrawItems(DrawList& list, const Affine& world) {
  if (text_.empty()) return;
  DrawItem item;
  item.kind = DrawItem::Kind::Text;
  item.world = world;
  item.min = GetObject()->RectMin();
  item.size = GetObject()->RectSize();
  item.color = GetColor();
  // Points at this component's own string, so the item must not outlive it.
  item.name = &text_;
  item.fontSize = fontSize_;
  item.alignment = alignment_;
  item.bold = bold_;
  item.language = language_.empty() ? nullptr : &language_;
  list.Add(item);
}

}  // namespace Engine
