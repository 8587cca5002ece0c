#pragma once
// An off-screen image a camera can draw into instead of the screen (a share picture, a preview).
// The renderer fills `pixels` as tightly packed RGB rows, bottom row first, width × height × 3 bytes.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/media/Picture.h"

namespace Engine {

struct RenderTarget {
  int width = 0;
  int height = 0;
  std::string name;
  std::vector<std::uint8_t> pixels;

  // Bytes a full image of this size takes; 0 for a nonsensical size.
  std::size_t ByteSize() const {
    if (width <= 0 || height <= 0) return 0;
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3u;
  }
  // Whether the renderer filled it: pixels of its whole size.
  bool Filled() const { return ByteSize() > 0 && pixels.size() == ByteSize(); }
  // The picture it holds, rows top first; empty when it is not filled.
  Picture ToPicture() const {
    Picture out;
    if (!Filled()) return out;
    out.width = width;
    out.height = height;
    out.rgb.resize(pixels.size());
    const std::size_t row = static_cast<std::size_t>(width) * 3u, rows = static_cast<std::size_t>(height);
    for (std::size_t y = 0; y < rows; ++y) std::memcpy(&out.rgb[y * row], &pixels[(rows - 1 - y) * row], row);
    return out;
  }
};

}  // namespace Engine
