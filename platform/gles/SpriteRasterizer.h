#pragma once
// Draws the procedural sprites from their descriptions: bevelled cells (rounded squares, pointy-top
// hexagons, circles) with their colour-blind markings, the icons, and nine-slice panels. Every shape
// is a signed distance field evaluated per pixel, so edges get exact anti-aliased coverage at any
// size; the renderer asks for the size a sprite is shown at, so nothing is scaled down far.
#include <string>

#include "engine/media/SpriteDesc.h"
#include "platform/gles/RasterImage.h"

namespace Platform::Gles {

class SpriteRasterizer {
public:
  static constexpr int kMinSize = 4;
  static constexpr int kMaxSize = 512;

  // `size` is in pixels, clamped to [kMinSize, kMaxSize]: the width of a cell, circle or icon (a
  // hexagon is 2/√3 times as tall as wide, so it is regular when its rectangle is), or the corner
  // radius of a panel. A panel comes out as a nine-slice picture whose border is that radius; a
  // panel without rounding is a small solid picture to stretch. An icon name that is not drawn
  // here gives an empty picture.
  static RasterImage Rasterize(const Engine::SpriteDesc& desc, int size);

  // Pixel size Rasterize makes for a desc (0 × 0 for an unknown icon).
  static void PictureSize(const Engine::SpriteDesc& desc, int size, int& width, int& height);

  // "bomb", "trash", "video", "hand", "undo", "settings", "home", "retry".
  static bool IsKnownIcon(const std::string& name);
};

}  // namespace Platform::Gles
