#pragma once
// Glyph pictures in the atlas, made on first use: a frame only waits for the glyphs it draws.
// Each glyph is rasterised at its on-screen pixel size rounded up to steps of about 6 %, so a text
// that pops or grows is drawn sharp without making a new picture every frame.
#include <cstdint>
#include <unordered_map>

#include "platform/gles/AtlasRegion.h"

namespace Platform::Gles {

class FontFace;
class TextureAtlas;

class GlyphCache {
public:
  static constexpr int kMaxPixels = 256;  // larger text is drawn from pictures of this size, scaled

  struct Glyph {
    AtlasRegion region;  // invalid for a glyph with nothing to draw (a space)
    float left = 0, top = 0;  // the picture's top-left corner from the pen, in raster pixels, y down
  };

  explicit GlyphCache(TextureAtlas& atlas) : atlas_(atlas) {}

  // `fontId` tells the faces apart (0 regular, 1 bold); `pixels` is a value from PixelSize.
  const Glyph* Find(const FontFace& font, int fontId, int glyph, int pixels);
  // The raster size for an em of `pixels` on screen; 0 when it is too small to draw.
  static int PixelSize(float pixels);
  std::size_t Count() const { return glyphs_.size(); }

private:
  TextureAtlas& atlas_;
  std::uint64_t generation_ = 0;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
};

}  // namespace Platform::Gles
