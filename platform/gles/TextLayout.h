#pragma once
// Lays a UTF-8 text out in lines: breaks at '\n', and, when a width is given, wraps at spaces before
// a word would cross it (a word longer than the width keeps a line of its own). Positions are in
// the units of the font size, the em, measured from each line's start on its baseline.
#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Gles {

class FontFace;

struct LaidGlyph {
  int glyph = 0;
  float x = 0;  // pen position of the glyph
};

struct TextLine {
  std::vector<LaidGlyph> glyphs;
  float width = 0;  // advance of the line, trailing spaces left out
};

class TextLayout {
public:
  // Code points of a UTF-8 text; each malformed sequence becomes one U+FFFD.
  static std::vector<std::uint32_t> DecodeUtf8(const std::string& text);
  // `maxWidth` ≤ 0 (or not finite): no wrapping.
  static std::vector<TextLine> Lay(const FontFace& font, const std::string& text, float fontSize, float maxWidth);
  // Distance between the baselines of two lines, and the extent above and below a baseline.
  static float LineHeight(const FontFace& font, float fontSize);
  static float Ascent(const FontFace& font, float fontSize);
  static float Descent(const FontFace& font, float fontSize);  // positive: below the baseline
};

}  // namespace Platform::Gles
