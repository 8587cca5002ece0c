#pragma once
// A framebuffer that draws into an RGBA texture of its own, for pictures read back rather than
// shown: the game's render targets and the driver's offscreen pictures. Made and freed on the GL
// context that is current.
#include <cstdint>
#include <string>

namespace Platform::Gles {

struct ColourFramebuffer {
  std::uint32_t framebuffer = 0, texture = 0;
  int width = 0, height = 0;

  // Makes it at `w` x `h` and leaves it bound; false with the reason, and nothing left made, when
  // the size is past the GL limits or the driver cannot draw into it.
  bool Make(int w, int h, std::string* error);
  // Binds `bindAfter`, then deletes both; harmless on one never made.
  void Free(std::uint32_t bindAfter = 0);
};

}  // namespace Platform::Gles
