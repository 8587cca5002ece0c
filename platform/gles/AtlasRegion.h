#pragma once
// Where a picture sits in the atlas: its page, its texture and its texture coordinates (u0, v0 at
// the picture's top-left corner, u1, v1 at its bottom-right, as the picture's rows run downward).
#include <cstdint>

namespace Platform::Gles {

struct AtlasRegion {
  int page = -1;
  std::uint32_t texture = 0;
  int x = 0, y = 0, width = 0, height = 0;  // pixels on the page
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;

  bool Valid() const { return page >= 0 && texture != 0; }
};

}  // namespace Platform::Gles
