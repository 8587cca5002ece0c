#pragma once
// An off-screen image a camera can draw into instead of the screen (a share picture, a preview).
// The renderer fills `pixels` as tightly packed RGB rows, bottom row first, width × height × 3 bytes.
#include <cstdint>
#include <string>
#include <vector>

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
};

}  // namespace Engine
