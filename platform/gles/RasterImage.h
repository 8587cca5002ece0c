#pragma once
// A small RGBA picture made on the CPU (a sprite or a glyph) before it goes into an atlas page.
// Colours are premultiplied by alpha, so that bilinear filtering never bleeds dark fringes from
// the transparent texels around a shape. Rows run from top to bottom.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform::Gles {

struct RasterImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width × height × 4, premultiplied
  // For a nine-slice picture: the width of each border in pixels, drawn unstretched at the corners;
  // 0 for a picture that is stretched as a whole over its rectangle.
  int sliceBorder = 0;

  RasterImage() = default;
  RasterImage(int w, int h)
      : width(w > 0 ? w : 0),
        height(h > 0 ? h : 0),
        rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u, 0) {}

  bool Empty() const { return width <= 0 || height <= 0; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  // Byte offset of a pixel's red channel; the pixel must be inside.
  std::size_t Offset(int x, int y) const {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4u;
  }
  // Channel c (0 red … 3 alpha) of a pixel, 0 outside the picture.
  std::uint8_t Channel(int x, int y, int c) const { return Contains(x, y) ? rgba[Offset(x, y) + static_cast<std::size_t>(c)] : 0; }
  std::uint8_t Alpha(int x, int y) const { return Channel(x, y, 3); }
};

}  // namespace Platform::Gles
