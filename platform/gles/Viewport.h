#pragma once
// The part of the drawable the scene is drawn in, in drawable pixels, GL style: (x, y) is the
// lower-left corner. The platform letterboxes it; the renderer clears everything outside to black.
namespace Platform::Gles {

struct Viewport {
  int x = 0, y = 0;
  int width = 0, height = 0;
};

}  // namespace Platform::Gles
