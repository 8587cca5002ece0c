#pragma once
// The orthographic mapping of one pass: world x, y to clip space, and how many target pixels a
// world unit covers (for choosing the size sprites and glyphs are rasterised at).
#include "engine/core/Math.h"

namespace Engine {
class Camera;
}

namespace Platform::Gles {

struct Projection {
  float centreX = 0, centreY = 0;
  float halfWidth = 1, halfHeight = 1;  // world units from the centre to the edges
  float pixelsPerUnit = 1;

  Engine::Vec2 ToClip(Engine::Vec3 world) const { return {(world.x - centreX) / halfWidth, (world.y - centreY) / halfHeight}; }

  // The camera's view over a target of w × h pixels: 2 × orthographicSize high, as wide as the
  // target's aspect makes it, centred on the camera. Without a usable camera, world units are the
  // engine's screen pixels, as a canvas without a camera lays itself out.
  static Projection For(const Engine::Camera* camera, int widthPixels, int heightPixels);
};

}  // namespace Platform::Gles
