/*
 * Reads a font file into memory once and sets up two readers over those same bytes: stb_truetype
 * for metrics and glyph pictures, HarfBuzz for shaping. Loading checks size and header, then
 * initialises each reader, and marks the face loaded only when everything succeeded. Until then
 * the measuring and drawing methods return zero or an empty picture. Both readers keep pointers
 * into the byte vector, so it must neither change nor go away while they are in use.
 */
#include "platform/gles/FontFace.h"

// The one place stb_truetype's implementation is compiled (FontFace.h brought in its declarations).
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wcast-qual"
#endif
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <hb.h>

#include <cmath>
#include <fstream>

namespace Platform::Gles {
namespace {
constexpr std::size_t kMaxFontBytes = 64u << 20;  // far above any real font; a guard against odd files
}

FontFace::~FontFace() {
  // Runs before the members are destroyed, so HarfBuzz lets go of the bytes while `data_` still
  // exists.
  if (shaper_) hb_font_destroy(shaper_);
}

bool FontFace::Load(const std::string& path, std::string* error) {
  // HarfBuzz reads the bytes in place: they never move once a face is loaded.
  if (loaded_) {
    if (error) *error = "the font " + path_ + " is already loaded";
    return false;
  }
  // Set before the file is opened, so Path() names the file even after a failed load.
  path_ = path;
  // Drops the bytes and leaves `loaded_` false, so Load may be called again after a failure.
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    data_.clear();
    return false;
  };
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot open the font " + path);
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // A failed tellg gives -1, which this test catches too, before the size is converted to
  // unsigned.
  if (size <= 0 || static_cast<std::size_t>(size) > kMaxFontBytes) return fail("the font " + path + " is empty or too large");
  in.seekg(0, std::ios::beg);
  data_.resize(static_cast<std::size_t>(size));
  if (!in.read(reinterpret_cast<char*>(data_.data()), static_cast<std::streamsize>(size))) return fail("cannot read the font " + path);
  // stb_truetype trusts the tables it is given: check the header before handing the file over.
  const unsigned char* d = data_.data();
  // 12 bytes is the length of the sfnt header. The accepted tags are version 1.0, "true" and
  // "OTTO" (CFF outlines); a font collection, which starts with "ttcf", is refused.
  const bool sfnt = data_.size() >= 12 && ((d[0] == 0 && d[1] == 1 && d[2] == 0 && d[3] == 0) ||
                                           (d[0] == 't' && d[1] == 'r' && d[2] == 'u' && d[3] == 'e') ||
                                           (d[0] == 'O' && d[1] == 'T' && d[2] == 'T' && d[3] == 'O'));
  if (!sfnt) return fail("the file " + path + " is not a TrueType font");
  const int offset = stbtt_GetFontOffsetForIndex(d, 0);
  if (offset < 0 || !stbtt_InitFont(&info_, d, offset)) return fail("the font " + path + " could not be parsed");
  stbtt_GetFontVMetrics(&info_, &ascent_, &descent_, &lineGap_);
  // Descent is normally negative, so the difference is the height: 1000 and -300 give 1300.
  if (ascent_ - descent_ <= 0) return fail("the font " + path + " has no usable line height");
  // Read-only and without a destroy callback: the blob borrows the bytes, and `data_` stays their
  // owner.
  hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(d), static_cast<unsigned>(data_.size()),
                                   HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  hb_face_t* face = hb_face_create(blob, 0);
  // The face holds its own reference to the blob, and the font one to the face, so only the local
  // references are given up here and below.
  hb_blob_destroy(blob);
  shaper_ = hb_font_create(face);
  hb_face_destroy(face);
  if (!shaper_ || hb_face_get_upem(hb_font_get_face(shaper_)) == 0) {
    if (shaper_) hb_font_destroy(shaper_);
    shaper_ = nullptr;
    return fail("the font " + path + " could not be read for shaping");
  }
  loaded_ = true;
  return true;
}

float FontFace::ScaleForEm(float em) const {
  // Written as !(em > 0) so that NaN is refused along with zero and negative sizes.
  if (!loaded_ || !(em > 0) || !std::isfinite(em)) return 0;
  return stbtt_ScaleForMappingEmToPixels(&info_, em);
}

int FontFace::GlyphIndex(std::uint32_t codepoint) const {
  // 0x10FFFF is the last Unicode code point; the bound also keeps the cast to int in range.
  if (!loaded_ || codepoint > 0x10FFFF) return 0;
  return stbtt_FindGlyphIndex(&info_, static_cast<int>(codepoint));
}

int FontFace::Advance(int glyph) const {
  if (!loaded_) return 0;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&info_, glyph, &advance, &bearing);
  return advance;
}

RasterImage FontFace::Rasterize(int glyph, float scale, int& left, int& top) const {
  left = top = 0;
  if (!loaded_ || !(scale > 0) || !std::isfinite(scale) || stbtt_IsGlyphEmpty(&info_, glyph)) return {};
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&info_, glyph, scale, scale, &x0, &y0, &x1, &y1);
  const int w = x1 - x0, h = y1 - y0;
  // The cap bounds the memory one glyph can take; a larger one comes back as an empty picture.
  if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return {};
  std::vector<unsigned char> coverage(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  stbtt_MakeGlyphBitmap(&info_, coverage.data(), w, h, w, scale, scale, glyph);
  // One extra pixel on each side: a 10 x 12 glyph becomes a 12 x 14 picture.
  RasterImage img(w + 2, h + 2);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint8_t v = coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
      const std::size_t o = img.Offset(x + 1, y + 1);
      // Coverage goes into all four channels, which is white with premultiplied alpha, the form
      // QuadBatch blends.
      img.rgba[o] = img.rgba[o + 1] = img.rgba[o + 2] = img.rgba[o + 3] = v;
    }
  // Moves the corner out by the border: a box starting at (2, -10) gives left 1 and top -11.
  left = x0 - 1;
  top = y0 - 1;
  return img;
}

}  // namespace Platform::Gles
