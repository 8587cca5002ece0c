#pragma once
// One corner of a batched quad: clip-space position, atlas coordinates and a premultiplied colour.
#include <cstdint>

namespace Platform::Gles {

struct QuadVertex {
  float x = 0, y = 0;
  float u = 0, v = 0;
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

}  // namespace Platform::Gles
