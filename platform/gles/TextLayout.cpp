/*
 * Text becomes positioned glyphs in two stages: it is decoded to code points, then glyphs gather
 * in a pending word that joins the current line only when a space, a newline or the end of the
 * text closes it. That delay lets the wrap test see a word's full width before any of its glyphs
 * is placed. One scale per call turns font units into the units of the font size, and nothing is
 * kept between calls.
 */
#include "platform/gles/TextLayout.h"

#include <cmath>

#include "platform/gles/FontFace.h"

namespace Platform::Gles {

std::vector<std::uint32_t> TextLayout::DecodeUtf8(const std::string& text) {
  constexpr std::uint32_t kReplacement = 0xFFFD;
  std::vector<std::uint32_t> out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    int extra = 0;
    // `min` is the smallest value that needs this many bytes: C0 80 decodes to 0, below 0x80, and
    // is rejected as overlong.
    std::uint32_t cp = 0, min = 0;
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    } else if ((b0 & 0xE0) == 0xC0) {
      extra = 1, cp = b0 & 0x1Fu, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      extra = 2, cp = b0 & 0x0Fu, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      extra = 3, cp = b0 & 0x07u, min = 0x10000;
    } else {
      out.push_back(kReplacement);  // a stray continuation byte or an invalid lead byte
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < extra; ++k, ++j) {
      if (j >= n || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      cp = (cp << 6) | (static_cast<unsigned char>(text[j]) & 0x3Fu);
    }
    if (!ok) {
      out.push_back(kReplacement);
      i = j;  // resume at the byte that broke the sequence
      continue;
    }
    // Overlong forms, surrogates and values past Unicode are malformed too.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    out.push_back(cp);
    i = j;
  }
  return out;
}

float TextLayout::LineHeight(const FontFace& font, float fontSize) {
  // Descent() is negative below the baseline, so subtracting it adds: 800, -200 and a gap of 100
  // make 1100 font units.
  return static_cast<float>(font.Ascent() - font.Descent() + font.LineGap()) * font.ScaleForEm(fontSize);
}

float TextLayout::Ascent(const FontFace& font, float fontSize) {
  return static_cast<float>(font.Ascent()) * font.ScaleForEm(fontSize);
}

float TextLayout::Descent(const FontFace& font, float fontSize) {
  return -static_cast<float>(font.Descent()) * font.ScaleForEm(fontSize);
}

std::vector<TextLine> TextLayout::Lay(const FontFace& font, const std::string& text, float fontSize, float maxWidth) {
  std::vector<TextLine> lines;
  const float scale = font.ScaleForEm(fontSize);
  // Written this way round so that NaN is refused as well as zero and negative scales.
  if (!(scale > 0)) return lines;
  const bool wrap = std::isfinite(maxWidth) && maxWidth > 0;
  const int spaceGlyph = font.GlyphIndex(' ');
  const float spaceAdvance = static_cast<float>(font.Advance(spaceGlyph)) * scale;

  TextLine line;
  float pen = 0;
  int pendingSpaces = 0;
  std::vector<LaidGlyph> word;
  float wordWidth = 0;

  auto placeWord = [&] {
    if (word.empty()) return;
    const float gap = static_cast<float>(pendingSpaces) * spaceAdvance;
    // With maxWidth 100, pen 70, gap 5 and a word of 30, 105 is too wide: the word starts a new
    // line and the gap is dropped. An empty line takes a word of any width, so an overlong word
    // leaves no blank line before it.
    if (wrap && !line.glyphs.empty() && pen + gap + wordWidth > maxWidth * 1.0001f) {
      lines.push_back(std::move(line));
      line = TextLine{};
      pen = 0;
    } else {
      pen += gap;  // spaces between words, or leading the paragraph
    }
    for (LaidGlyph g : word) line.glyphs.push_back({g.glyph, pen + g.x});
    pen += wordWidth;
    line.width = pen;
    word.clear();
    wordWidth = 0;
    pendingSpaces = 0;
  };
  auto endLine = [&] {
    // Spaces still pending after this have no word behind them and are dropped, which keeps them
    // out of the width.
    placeWord();
    lines.push_back(std::move(line));
    line = TextLine{};
    pen = 0;
    pendingSpaces = 0;
  };

  int previous = 0;
  for (std::uint32_t cp : DecodeUtf8(text)) {
    if (cp == '\n') {
      endLine();
      previous = 0;
      continue;
    }
    if (cp == ' ' || cp == '\t') {
      placeWord();
      ++pendingSpaces;
      previous = 0;
      continue;
    }
    if (cp < 0x20 || cp == 0x7F) continue;  // other control characters draw nothing
    const int glyph = font.GlyphIndex(cp);
    // Kerning is added before the glyph is stored, so it shifts this glyph and those after it.
    // Positions here count from the start of the word; placeWord adds the pen.
    if (previous) wordWidth += static_cast<float>(font.Kerning(previous, glyph)) * scale;
    word.push_back({glyph, wordWidth});
    wordWidth += static_cast<float>(font.Advance(glyph)) * scale;
    previous = glyph;
  }
  // Closes the last line, so an empty text gives one empty line and a final '\n' adds another.
  endLine();
  return lines;
}

}  // namespace Platform::Gles
