#include "platform/headless/SoftwareCanvas.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/media/SpriteLibrary.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RenderTarget.h"

namespace Platform::Headless {
using namespace Engine;

namespace {
constexpr int kMaxSide = 16384;

float Cross(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// One convex quad, blended over the pixels whose centres lie inside it.
void FillQuad(RenderTarget& target, const Vec2 (&q)[4], Color c) {
  const float alpha = Clamp01(c.a);
  if (alpha <= 0) return;
  float minX = q[0].x, maxX = q[0].x, minY = q[0].y, maxY = q[0].y;
  for (const Vec2& p : q) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  const int x0 = std::max(0, static_cast<int>(std::floor(minX))), x1 = std::min(target.width - 1, static_cast<int>(std::ceil(maxX)));
  const int y0 = std::max(0, static_cast<int>(std::floor(minY))), y1 = std::min(target.height - 1, static_cast<int>(std::ceil(maxY)));
  // Either winding: a mirrored rectangle runs the other way round.
  const float winding = Cross(q[0], q[1], q[2]) >= 0 ? 1.0f : -1.0f;
  const float src[3] = {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b)};
  // What each channel's byte becomes under this colour, worked out once for the 256 values it can
  // have rather than once a pixel: the same sum, so the very same bytes.
  std::uint8_t blended[3][256];
  for (int k = 0; k < 3; ++k)
    for (int v = 0; v < 256; ++v)
      blended[k][v] = static_cast<std::uint8_t>(std::lround((src[k] * alpha + (static_cast<float>(v) / 255.0f) * (1 - alpha)) * 255.0f));
  // Along a row each edge's test changes its answer at most once (the cross product is monotonic
  // in x), so the pixels inside a convex quad are one run: found by the same test, its first pixel
  // by a walk from the left and its last by halving, then filled without testing each pixel.
  const auto inside = [&](int x, float py) {
    const Vec2 p{static_cast<float>(x) + 0.5f, py};
    for (int i = 0; i < 4; ++i)
      if (!(winding * Cross(q[i], q[(i + 1) % 4], p) >= 0)) return false;
    return true;
  };
  for (int y = y0; y <= y1; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    int first = x0;
    while (first <= x1 && !inside(first, py)) ++first;
    if (first > x1) continue;
    int last = first;
    for (int hi = x1; last < hi;) {
      const int mid = last + (hi - last + 1) / 2;
      if (inside(mid, py))
        last = mid;
      else
        hi = mid - 1;
    }
    std::uint8_t* px = &target.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(target.width) + static_cast<std::size_t>(first)) * 3];
    for (int x = first; x <= last; ++x, px += 3)
      for (int k = 0; k < 3; ++k) px[k] = blended[k][px[k]];
  }
}
}  // namespace

void SoftwareCanvas::Paint(const DrawList& list, const Camera& camera, RenderTarget& target) {
  if (target.width <= 0 || target.height <= 0 || target.width > kMaxSide || target.height > kMaxSide) {
    target.pixels.clear();
    return;
  }
  target.pixels.assign(target.ByteSize(), 0);
  const Color bg = camera.BackgroundColor();
  const std::uint8_t back[3] = {static_cast<std::uint8_t>(std::lround(Clamp01(bg.r) * 255)),
                                static_cast<std::uint8_t>(std::lround(Clamp01(bg.g) * 255)),
                                static_cast<std::uint8_t>(std::lround(Clamp01(bg.b) * 255))};
  for (std::size_t i = 0; i < target.pixels.size(); i += 3) std::copy(back, back + 3, &target.pixels[i]);
  if (!(camera.OrthographicSize() > 0)) return;
  // The camera's view over the target: 2 × orthographicSize high, centred on the camera.
  const Vec3 eye = camera.Position();
  const float ppu = static_cast<float>(target.height) / (2 * camera.OrthographicSize());
  const float cx = static_cast<float>(target.width) / 2, cy = static_cast<float>(target.height) / 2;
  auto toPixels = [&](Vec3 w) { return Vec2{cx + (w.x - eye.x) * ppu, cy + (w.y - eye.y) * ppu}; };
  for (const DrawItem& item : list.Items()) {
    if (item.kind == DrawItem::Kind::Text) continue;
    if (!(item.size.x != 0 && item.size.y != 0)) continue;
    Color c = item.color;
    if (item.kind == DrawItem::Kind::Sprite && item.name)
      if (const SpriteDesc* desc = SpriteLibrary::Find(*item.name)) c = {c.r * desc->fill.r, c.g * desc->fill.g, c.b * desc->fill.b, c.a * desc->fill.a};
    const Vec2 lo = item.min, hi = item.min + item.size;
    const Vec2 quad[4] = {toPixels(item.world.Apply({lo.x, lo.y, 0})), toPixels(item.world.Apply({hi.x, lo.y, 0})),
                          toPixels(item.world.Apply({hi.x, hi.y, 0})), toPixels(item.world.Apply({lo.x, hi.y, 0}))};
    FillQuad(target, quad, c);
  }
}

void SoftwareCanvas::ServeRenderRequests(const DrawList& list) {
  for (Camera* camera : list.RenderRequests()) {
    const std::shared_ptr<RenderTarget> target = camera->TargetTexture();
    if (target && camera->ConsumeRenderRequest()) Paint(list, *camera, *target);
  }
}

}  // namespace Platform::Headless
