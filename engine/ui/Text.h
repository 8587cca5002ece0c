#pragma once
// A line (or lines) of text laid out in the object's rectangle. Texts do not catch the pointer
// unless asked to, so a label never hides the button under it.
#include <string>
#include <utility>

#include "engine/ui/Graphic.h"

namespace Engine {

class Text : public Graphic {
public:
  enum class Alignment { Left, Center, Right };

  Text() { raycastTarget = false; }
  explicit Text(std::string initial) : Text() { text = std::move(initial); }

  std::string text;  // UTF-8
  int fontSize = 40;
  Alignment alignment = Alignment::Left;
  bool bold = false;
  // The language the text is written in when it is not the game's current one (a language's own
  // name in the chooser), so that it is drawn in that language's letter forms; empty: the current.
  std::string language;

  void SetText(std::string value) { text = std::move(value); }
  void SetFontSize(int size) { fontSize = size; }
  void SetAlignment(Alignment a) { alignment = a; }

  void AddDrawItems(DrawList& list, const Affine& world) override;
};

}  // namespace Engine
