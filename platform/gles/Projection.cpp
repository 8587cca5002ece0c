/*
 * Computes the centre, half extents and pixel density of a view, from a camera or, failing that,
 * from the engine's screen size.
 */
#include "platform/gles/Projection.h"

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/ui/Camera.h"

namespace Platform::Gles {
using namespace Engine;

Projection Projection::For(const Camera* camera, int widthPixels, int heightPixels) {
  // A target without a size counts as one pixel, which keeps the divisions below finite.
  const float w = widthPixels > 0 ? static_cast<float>(widthPixels) : 1.0f;
  const float h = heightPixels > 0 ? static_cast<float>(heightPixels) : 1.0f;
  Projection p;
  const float size = camera ? camera->OrthographicSize() : 0.0f;
  if (camera && std::isfinite(size) && size > 0) {
    const Vec3 c = camera->Position();
    p.centreX = std::isfinite(c.x) ? c.x : 0.0f;
    p.centreY = std::isfinite(c.y) ? c.y : 0.0f;
    p.halfHeight = size;
    p.halfWidth = size * w / h;
    // Size 5 on 1280 x 720 gives a half width of about 8.89 and 720 / 10 = 72 pixels per unit.
    p.pixelsPerUnit = h / (2 * size);
  } else {
    p.halfWidth = Screen::width() / 2;
    p.halfHeight = Screen::height() / 2;
    // Centring at half the size maps 0 to the screen width onto -1 to 1.
    p.centreX = p.halfWidth;
    p.centreY = p.halfHeight;
    p.pixelsPerUnit = h / Screen::height();
  }
  return p;
}

}  // namespace Platform::Gles
