#pragma once
// One font file (TrueType or CFF outlines), read whole: HarfBuzz shapes text with it, stb_truetype
// draws its glyph pictures on demand. Pure CPU; no GL.
#include <cstdint>
#include <string>
#include <vector>

#include <stb/stb_truetype.h>

struct hb_font_t;

#include "platform/gles/RasterImage.h"

namespace Platform::Gles {

class FontFace {
public:
  FontFace() = default;
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // False, with the reason in `error`, when the file is missing, unreadable or not a font. A face
  // loads once: a second Load on a loaded face is refused.
  bool Load(const std::string& path, std::string* error);
  bool Loaded() const { return loaded_; }
  const std::string& Path() const { return path_; }

  // Font units to pixels for a font whose em square is `em` pixels.
  float ScaleForEm(float em) const;
  // 0 (the font's "missing glyph") for a code point the font lacks.
  int GlyphIndex(std::uint32_t codepoint) const;
  bool HasGlyph(std::uint32_t codepoint) const { return GlyphIndex(codepoint) != 0; }
  // In font units.
  int Advance(int glyph) const;
  // The face as HarfBuzz shapes with it, its scale in font units; null until loaded.
  hb_font_t* Shaper() const { return shaper_; }
  int Ascent() const { return ascent_; }
  int Descent() const { return descent_; }  // negative: below the baseline
  int LineGap() const { return lineGap_; }

  // The glyph as white coverage at `scale` (see ScaleForEm), with a transparent pixel around it.
  // `left` and `top` place the picture's top-left corner relative to the pen on the baseline, in
  // pixels, y down. An empty picture for a glyph with no outline (a space).
  RasterImage Rasterize(int glyph, float scale, int& left, int& top) const;

private:
  std::vector<unsigned char> data_;
  stbtt_fontinfo info_{};
  hb_font_t* shaper_ = nullptr;
  bool loaded_ = false;
  std::string path_;
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace Platform::Gles
