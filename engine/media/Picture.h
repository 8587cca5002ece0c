#pragma once
// A picture in memory: tightly packed 24-bit RGB rows, top row first (as picture files keep them).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  bool Empty() const { return width <= 0 || height <= 0 || rgb.size() != ByteSize(); }
  std::size_t ByteSize() const {
    if (width <= 0 || height <= 0) return 0;
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3u;
  }
};

}  // namespace Engine
