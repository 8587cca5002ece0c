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
  explicit Text(std::string initial) : Text() { text_ = std::move(initial); }

  const std::string& GetText() const { return text_; }  // UTF-8
  int GetFontSize() const { return fontSize_; }
  Alignment GetAlignment() const { return alignment_; }
  bool IsBold() const { return bold_; }
  // The language the text is written in when it is not the game's current one (a language's own
  // name in the chooser), so that it is drawn in that language's letter forms; empty: the current.
  const std::string& GetLanguage() const { return language_; }

  void SetText(const std::string& value) { DrawStamp::Change(text_, value); }  // into the text's storage
  void SetFontSize(int size) { DrawStamp::Change(fontSize_, size); }
  void SetAlignment(Alignment a) { DrawStamp::Change(alignment_, a); }
  void SetBold(bool on) { DrawStamp::Change(bold_, on); }
  void SetLanguage(const std::string& name) { DrawStamp::Change(language_, name); }

  void AddDrawItems(DrawList& list, const Affine& world) override;

private:
  std::string text_;
  int fontSize_ = 40;
  Alignment alignment_ = Alignment::Left;
  bool bold_ = false;
  std::string language_;
};

}  // namespace Engine
