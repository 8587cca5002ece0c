/*
 * Computes the largest centred rectangle of the reference aspect inside the drawable and maps
 * window points into it. Fit sets every field, and the two mapping methods then read them, so a
 * Letterbox must be fitted again when the window or the reference changes. Both mappings scale
 * points to drawable pixels, turn y upwards and subtract the rectangle's corner; they differ only
 * in what they do with a point outside.
 */
#include "platform/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Scene.h"
#include "engine/ui/CanvasScaler.h"

namespace Platform::Sdl {
using namespace Engine;
namespace {
constexpr Vec2 kDefaultReference{1080, 1920};

// The reference as a ratio of whole numbers, so that the fit is exact for the usual sizes.
void Ratio(Vec2 reference, std::int64_t& w, std::int64_t& h) {
  // Written as negated comparisons so that NaN, which fails every comparison, also falls back to
  // the default.
  if (!(reference.x > 0) || !(reference.y > 0) || !std::isfinite(reference.x) || !std::isfinite(reference.y))
    reference = kDefaultReference;
  // Counting in sixteenths keeps fractions such as 1080.5 exact; 1080 × 1920 becomes 17280 :
  // 30720. The minimum of 1 keeps Fit from dividing by zero.
  w = std::max<std::int64_t>(1, std::llround(reference.x * 16.0));
  h = std::max<std::int64_t>(1, std::llround(reference.y * 16.0));
}
}  // namespace

Letterbox Letterbox::Fit(int windowW, int windowH, int drawableW, int drawableH, Vec2 reference) {
  Letterbox l;
  l.windowWidth = std::max(1, windowW);
  l.windowHeight = std::max(1, windowH);
  l.drawableWidth = std::max(1, drawableW);
  l.drawableHeight = std::max(1, drawableH);
  std::int64_t rw = 0, rh = 0;
  Ratio(reference, rw, rh);
  const std::int64_t dw = l.drawableWidth, dh = l.drawableHeight;
  std::int64_t w = dw, h = dh;
  // Cross products compare the two aspects without rounding, in 64 bits so that they do not
  // overflow int. A 1920 × 1080 drawable with the default reference takes this branch: w = 1080 *
  // 17280 / 30720 = 607, and x = (1920 - 607) / 2 = 656.
  if (dw * rh > dh * rw)
    w = dh * rw / rh;  // wider than the layout: bars left and right
  else
    h = dw * rh / rw;  // taller (or exact): bars above and below
  l.width = static_cast<int>(std::max<std::int64_t>(1, w));
  l.height = static_cast<int>(std::max<std::int64_t>(1, h));
  l.x = (l.drawableWidth - l.width) / 2;
  l.y = (l.drawableHeight - l.height) / 2;
  return l;
}

Vec2 Letterbox::ReferenceOf(const Scene* scene) { return ReferenceOf(ScalerOf(scene)); }

const CanvasScaler* Letterbox::ScalerOf(const Scene* scene) {
  return scene ? scene->FindObjectOfType<CanvasScaler>() : nullptr;
}

Vec2 Letterbox::ReferenceOf(const CanvasScaler* scaler) {
  if (!scaler) return kDefaultReference;
  const Vec2 r = scaler->referenceResolution;
  if (!(r.x > 0) || !(r.y > 0) || !std::isfinite(r.x) || !std::isfinite(r.y)) return kDefaultReference;
  return r;
}

Vec2 Letterbox::DpiScale() const {
  return {static_cast<float>(drawableWidth) / static_cast<float>(std::max(1, windowWidth)),
          static_cast<float>(drawableHeight) / static_cast<float>(std::max(1, windowHeight))};
}

Vec2 Letterbox::WindowToViewportClamped(Vec2 window) const {
  const Vec2 s = DpiScale();
  const float dx = window.x * s.x, dyDown = window.y * s.y;
  const float vx = dx - static_cast<float>(x);
  const float vy = (static_cast<float>(drawableHeight) - dyDown) - static_cast<float>(y);
  // The finite check comes first because std::clamp would hand a NaN straight back.
  auto clamp = [](float v, int hi) { return std::isfinite(v) ? std::clamp(v, 0.0f, static_cast<float>(hi)) : 0.0f; };
  return {clamp(vx, width), clamp(vy, height)};
}

bool Letterbox::WindowToViewport(Vec2 window, Vec2& out) const {
  const Vec2 s = DpiScale();
  const float vx = window.x * s.x - static_cast<float>(x);
  const float vy = (static_cast<float>(drawableHeight) - window.y * s.y) - static_cast<float>(y);
  // The far edges count as inside, so vx may equal width. The negated tests also turn away NaN.
  if (!(vx >= 0) || !(vy >= 0) || vx > static_cast<float>(width) || vy > static_cast<float>(height)) return false;
  out = {vx, vy};
  return true;
}

}  // namespace Platform::Sdl
