/*
 * Turns a glyph at a given pixel size into a place in the atlas, rasterising it on the first
 * request and answering later ones from a map. Entries hold only for the atlas generation they
 * were made under: when that changes, Find drops them all before looking anything up.
 */
#include "platform/gles/GlyphCache.h"

#include <cmath>

#include "platform/gles/FontFace.h"
#include "platform/gles/TextureAtlas.h"

namespace Platform::Gles {

int GlyphCache::PixelSize(float pixels) {
  if (!(pixels >= 1.0f)) return 0;  // NaN included
  if (pixels >= static_cast<float>(kMaxPixels)) return kMaxPixels;
  if (pixels <= 32) return static_cast<int>(std::ceil(pixels));
  // The step is a sixteenth of the power of two at or below the size: 101 gives 64 / 16 = 4, so it
  // rounds up to 104.
  const int step = 1 << (static_cast<int>(std::floor(std::log2(pixels))) - 4);
  return static_cast<int>(std::ceil(pixels / static_cast<float>(step))) * step;
}

const GlyphCache::Glyph* GlyphCache::Find(const FontFace& font, int fontId, int glyph, int pixels) {
  if (generation_ != atlas_.Generation()) {
    glyphs_.clear();
    generation_ = atlas_.Generation();
  }
  if (pixels <= 0 || glyph < 0) return nullptr;
  // Font, size and glyph occupy separate bits, so different requests within those widths cannot
  // share a key.
  const std::uint64_t key = (static_cast<std::uint64_t>(fontId & 0xFF) << 56) |
                            (static_cast<std::uint64_t>(pixels & 0xFFFF) << 40) | static_cast<std::uint32_t>(glyph);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return &it->second;
  Glyph g;
  int left = 0, top = 0;
  const RasterImage picture = font.Rasterize(glyph, font.ScaleForEm(static_cast<float>(pixels)), left, top);
  // A glyph that does not fit (or has no outline) is remembered as blank rather than retried.
  if (!picture.Empty() && atlas_.Add(picture, g.region)) {
    g.left = static_cast<float>(left);
    g.top = static_cast<float>(top);
  } else {
    g.region = AtlasRegion{};
  }
  return &(glyphs_[key] = g);
}

}  // namespace Platform::Gles
