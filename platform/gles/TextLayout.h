#pragma once
// Lays a UTF-8 text out in lines with the faces of a FontSet: breaks at '\n'; each paragraph's
// direction comes from its first strong letter (Arabic: right to left, digits and Latin words in it
// left to right, by the Unicode bidirectional algorithm, FriBidi); each run of one script is drawn
// with the first face that has all its letters (the current language's group tried first) and
// shaped by HarfBuzz (joined Arabic, Indic clusters, kerning). When a width is given, lines wrap at
// spaces, between Chinese and Japanese characters, and between Thai words (ThaiWords), before a
// word would cross it (a word longer than the width keeps a line of its own). Positions are in the units of the font size, the
// em, measured from each line's left end on its baseline.
#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Gles {

class FontSet;

struct LaidGlyph {
  int face = 0;   // the FontSet's face
  int glyph = 0;  // 0 is the face's missing glyph (.notdef): a letter no face has
  float x = 0;    // pen position of the glyph, with its offset
  float y = 0;    // offset above the baseline (marks)
};

struct TextLine {
  std::vector<LaidGlyph> glyphs;  // left to right as drawn
  float width = 0;                // advance of the line, trailing spaces left out
  bool rightToLeft = false;       // the paragraph reads right to left
};

struct LaidText {
  std::vector<TextLine> lines;
  // Of the tallest face the text uses, in the units of the font size.
  float ascent = 0, descent = 0;  // descent positive: below the baseline
  float lineHeight = 0;           // distance between the baselines of two lines
  float fontSize = 0;             // the size it is laid out at (Fit may take less than asked)
};

class TextLayout {
public:
  // Code points of a UTF-8 text; each malformed sequence becomes one U+FFFD.
  static std::vector<std::uint32_t> DecodeUtf8(const std::string& text);
  // `maxWidth` ≤ 0 (or not finite): no wrapping. No lines for a size ≤ 0 or a set not loaded.
  static LaidText Lay(const FontSet& fonts, bool bold, const std::string& language, const std::string& text,
                      float fontSize, float maxWidth);
  // Lay, at a smaller size when the text does not fit its label as asked: a word wider than
  // `width`, or wrapped lines taller than `height` (one line may stand a little over its label's
  // height, as any line does). Steps of 5 % down to kSmallestFit of the size; past that the text
  // is laid out at the smallest and does not fit. A width or height ≤ 0 sets no bound.
  // A wrapped text (with no line breaks of its own) that would end on a short last line, less
  // than kShortLastLine of the width, takes one line fewer at a size down to kFewerLinesFit of the
  // size asked if it can; else its lines are made even (wrapped at the narrowest width that keeps
  // their number), so no word or two is left alone on the last line.
  static LaidText Fit(const FontSet& fonts, bool bold, const std::string& language, const std::string& text,
                      float fontSize, float width, float height);
  static constexpr float kSmallestFit = 0.6f;
  static constexpr float kShortLastLine = 1.0f / 3;
  static constexpr float kFewerLinesFit = 0.85f;
  // Whether a laid-out text stays inside a label of that width and height, as Fit means it.
  static bool Fits(const LaidText& laid, float width, float height);
  // Height of the block of lines: from the first line's ascent to the last one's descent.
  static float BlockHeight(const LaidText& laid);
  // The language's BCP 47 tag ("en", "zh-Hant"), as texts are shaped in it; empty for a name the
  // game lacks.
  static std::string LanguageTagOf(const std::string& language);
};

}  // namespace Platform::Gles
