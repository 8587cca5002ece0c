#include "engine/ui/Text.h"

#include "engine/core/Object.h"
#include "engine/render/DrawList.h"

namespace Engine {

void Text::AddDrawItems(DrawList& list, const Affine& world) {
  if (text.empty()) return;
  DrawItem item;
  item.kind = DrawItem::Kind::Text;
  item.world = world;
  item.min = GetObject()->RectMin();
  item.size = GetObject()->RectSize();
  item.color = color;
  item.name = &text;
  item.fontSize = fontSize;
  item.alignment = alignment;
  item.bold = bold;
  item.language = language.empty() ? nullptr : &language;
  list.Add(item);
}

}  // namespace Engine
