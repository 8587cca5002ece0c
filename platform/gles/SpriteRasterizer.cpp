#include "platform/gles/SpriteRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform::Gles {
using namespace Engine;
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kSqrt3 = 1.7320508075688772f;
constexpr float kFar = 1e9f;  // the distance of "no shape at all"

// --- signed distance primitives (negative inside) ---

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Len(Vec2 v) { return std::sqrt(Dot(v, v)); }
float Union(float a, float b) { return std::min(a, b); }
float Subtract(float a, float b) { return std::max(a, -b); }
float Radians(float degrees) { return degrees * kPi / 180.0f; }

Vec2 Rotate(Vec2 v, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

float Circle(Vec2 p, Vec2 c, float r) { return Len(p - c) - r; }

float RoundBox(Vec2 p, Vec2 c, Vec2 half, float r) {
  r = std::clamp(r, 0.0f, std::min(half.x, half.y));
  const Vec2 q{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
  const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return Len(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Capsule(Vec2 p, Vec2 a, Vec2 b, float r) {
  const Vec2 pa = p - a, ba = b - a;
  const float len2 = Dot(ba, ba);
  const float h = len2 > 0 ? std::clamp(Dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
  return Len(pa - ba * h) - r;
}

// Any simple polygon, either winding.
template <std::size_t N>
float Polygon(Vec2 p, const Vec2 (&v)[N]) {
  float d = Dot(p - v[0], p - v[0]);
  float s = 1;
  for (std::size_t i = 0, j = N - 1; i < N; j = i, ++i) {
    const Vec2 e = v[j] - v[i], w = p - v[i];
    const Vec2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
    d = std::min(d, Dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// A regular hexagon with a vertex at the top, `circumradius` from the centre to each vertex,
// corners rounded by `rounding`.
float HexagonPointy(Vec2 p, Vec2 c, float circumradius, float rounding) {
  const float apothem = circumradius * kSqrt3 / 2 - rounding;
  // The flat-topped form with the axes swapped.
  Vec2 q{std::fabs(p.y - c.y), std::fabs(p.x - c.x)};
  const Vec2 k{-0.866025404f, 0.5f};
  q = q - k * (2 * std::min(Dot(k, q), 0.0f));
  const float kz = 0.577350269f;
  q = q - Vec2{std::clamp(q.x, -kz * apothem, kz * apothem), apothem};
  return Len(q) * (q.y < 0 ? -1.0f : 1.0f) - rounding;
}

// A ring segment `halfWidth` thick around radius `r`, from angle a0 counter-clockwise over `sweep`.
float Arc(Vec2 p, Vec2 c, float r, float halfWidth, float a0, float sweep) {
  const Vec2 q = p - c;
  float rel = std::atan2(q.y, q.x) - a0;
  rel = std::fmod(rel, 2 * kPi);
  if (rel < 0) rel += 2 * kPi;
  if (rel <= sweep) return std::fabs(Len(q) - r) - halfWidth;
  const Vec2 e0 = c + Vec2{std::cos(a0), std::sin(a0)} * r;
  const Vec2 e1 = c + Vec2{std::cos(a0 + sweep), std::sin(a0 + sweep)} * r;
  return std::min(Len(p - e0), Len(p - e1)) - halfWidth;
}

// --- colours ---

Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color Lighten(Color c, float k) { return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a}; }
Color Mix(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
float Coverage(float distance) { return Clamp01(0.5f - distance); }
float Sanitize(float v) { return std::isfinite(v) ? Clamp01(v) : 1.0f; }
Color Sanitize(Color c) { return {Sanitize(c.r), Sanitize(c.g), Sanitize(c.b), Sanitize(c.a)}; }

// A premultiplied float picture that shapes are composited onto, in pixel coordinates with y up.
struct Picture {
  int w, h;
  std::vector<float> px;

  Picture(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u, 0.0f) {}

  float* At(int x, int y) { return &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4u]; }
  // Centre of pixel (x, row) with y up.
  Vec2 Centre(int x, int row) const { return {static_cast<float>(x) + 0.5f, static_cast<float>(h - row) - 0.5f}; }

  // Paints a shape given in unit coordinates (0..1 across the square picture) over what is there.
  template <typename Shape>
  void OverUnit(Shape shape, Color c) {
    const float size = static_cast<float>(w), inv = 1.0f / size;
    for (int row = 0; row < h; ++row)
      for (int x = 0; x < w; ++x) {
        const float a = Coverage(shape(Centre(x, row) * inv) * size) * c.a;
        if (a <= 0) continue;
        float* d = At(x, row);
        d[0] = c.r * a + d[0] * (1 - a);
        d[1] = c.g * a + d[1] * (1 - a);
        d[2] = c.b * a + d[2] * (1 - a);
        d[3] = a + d[3] * (1 - a);
      }
  }

  // The picture of an image (both hold colours premultiplied by their alpha).
  static Picture From(const RasterImage& img) {
    Picture p(img.width, img.height);
    for (std::size_t i = 0; i < p.px.size(); ++i) p.px[i] = static_cast<float>(img.rgba[i]) / 255.0f;
    return p;
  }

  RasterImage ToImage() const {
    RasterImage img(w, h);
    for (std::size_t i = 0; i < px.size(); ++i)
      img.rgba[i] = static_cast<std::uint8_t>(std::lround(Clamp01(px[i]) * 255.0f));
    return img;
  }
};

// --- cells ---

float MarkingDistance(SpriteMarking marking, Vec2 q, float m) {
  switch (marking) {
    case SpriteMarking::None: return kFar;
    case SpriteMarking::Dot: return Circle(q, {}, 0.3f * m);
    case SpriteMarking::HBar: return RoundBox(q, {}, {0.5f * m, 0.13f * m}, 0.13f * m);
    case SpriteMarking::Ring: return std::fabs(Len(q) - 0.4f * m) - 0.09f * m;
    case SpriteMarking::DiagonalStripe: return Capsule(q, Vec2{-0.39f, -0.39f} * m, Vec2{0.39f, 0.39f} * m, 0.11f * m);
    case SpriteMarking::Triangle: {
      const Vec2 v[3] = {Vec2{-0.5f, -0.4f} * m, Vec2{0.5f, -0.4f} * m, Vec2{0.0f, 0.466f} * m};
      return Polygon(q, v);
    }
    case SpriteMarking::Cross:
      return Union(RoundBox(q, {}, {0.5f * m, 0.12f * m}, 0.06f * m), RoundBox(q, {}, {0.12f * m, 0.5f * m}, 0.06f * m));
  }
  return kFar;
}

// A filled shape with the light treatment: a lighter band along the top, a darker one along the
// bottom (both follow the outline, as if the shape were lit from above), a faint sheen on the
// upper half of the face and the marking in the middle. The face's centre keeps the fill exactly.
template <typename Shape>
RasterImage PaintCell(const SpriteDesc& desc, int w, int h, Shape base, float bevelUnit, bool allowMarking) {
  const Color fill = Sanitize(desc.fill);
  const Color dark = Shade(fill, 0.72f), light = Lighten(fill, 0.45f);
  const Color mark = Sanitize(Shade(fill, std::isfinite(desc.markingShade) ? desc.markingShade : 0.6f));
  const float eDark = 0.075f * bevelUnit, eLight = 0.06f * bevelUnit;
  const Vec2 centre{static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f};
  const float halfHeight = static_cast<float>(h) * 0.5f;
  const float markSize = std::clamp(std::isfinite(desc.markingSize) ? desc.markingSize : 0.4f, 0.0f, 1.0f) *
                         static_cast<float>(std::min(w, h));
  const bool marked = allowMarking && desc.marking != SpriteMarking::None && markSize > 0;

  RasterImage img(w, h);
  for (int row = 0; row < h; ++row)
    for (int x = 0; x < w; ++x) {
      const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(h - row) - 0.5f};
      const float cover = Coverage(base(p));
      if (cover <= 0) continue;
      Color c = fill;
      if (desc.bevel) {
        const float up = Coverage(base(p - Vec2{0, eDark}));    // the shape raised: all but the bottom band
        const float down = Coverage(base(p + Vec2{0, eLight}));  // the shape lowered: all but the top band
        const Color face = Lighten(fill, 0.10f * Clamp01((p.y - centre.y) / halfHeight));
        c = Mix(Mix(dark, light, up), face, std::min(up, down));
      }
      if (marked) c = Mix(c, mark, Coverage(MarkingDistance(desc.marking, p - centre, markSize)));
      const float a = cover * fill.a;
      const std::size_t o = img.Offset(x, row);
      img.rgba[o + 0] = static_cast<std::uint8_t>(std::lround(Clamp01(c.r * a) * 255.0f));
      img.rgba[o + 1] = static_cast<std::uint8_t>(std::lround(Clamp01(c.g * a) * 255.0f));
      img.rgba[o + 2] = static_cast<std::uint8_t>(std::lround(Clamp01(c.b * a) * 255.0f));
      img.rgba[o + 3] = static_cast<std::uint8_t>(std::lround(Clamp01(a) * 255.0f));
    }
  return img;
}

int HexHeight(int width) { return static_cast<int>(std::lround(static_cast<float>(width) * 2.0f / kSqrt3)); }

// --- icons, drawn in unit coordinates ---

void Bomb(Picture& cv, Color fill) {
  const Vec2 body{0.44f, 0.42f};
  const Color cap = Lighten(fill, 0.25f);
  cv.OverUnit([](Vec2 u) { return RoundBox(Rotate(u - Vec2{0.67f, 0.65f}, -kPi / 4), {}, {0.07f, 0.085f}, 0.02f); }, cap);
  cv.OverUnit([&](Vec2 u) { return Circle(u, body, 0.34f); }, fill);
  // A glint on the upper left of the body.
  cv.OverUnit([&](Vec2 u) { return Arc(u, body, 0.24f, 0.035f, Radians(115), Radians(50)); }, Color{1, 1, 1, 0.35f * fill.a});
  // The fuse: a short curve from the cap to the spark.
  const Vec2 a{0.72f, 0.70f}, ctrl{0.74f, 0.85f}, b{0.85f, 0.85f};
  cv.OverUnit(
      [&](Vec2 u) {
        float d = kFar;
        Vec2 prev = a;
        for (int i = 1; i <= 8; ++i) {
          const float t = static_cast<float>(i) / 8.0f;
          const Vec2 next = a * ((1 - t) * (1 - t)) + ctrl * (2 * t * (1 - t)) + b * (t * t);
          d = Union(d, Capsule(u, prev, next, 0.022f));
          prev = next;
        }
        return d;
      },
      Color{0.85f, 0.70f, 0.49f, fill.a});
  // The spark: a soft glow, an eight-pointed star and a bright core.
  cv.OverUnit([&](Vec2 u) { return Circle(u, b, 0.10f); }, Color{1.0f, 0.62f, 0.10f, 0.45f * fill.a});
  cv.OverUnit(
      [&](Vec2 u) {
        Vec2 star[16];
        for (int i = 0; i < 16; ++i) {
          const float r = (i % 2 == 0) ? 0.09f : 0.035f;
          const float ang = static_cast<float>(i) * kPi / 8.0f + kPi / 2;
          star[i] = b + Vec2{std::cos(ang), std::sin(ang)} * r;
        }
        return Polygon(u, star);
      },
      Color{1.0f, 0.80f, 0.22f, fill.a});
  cv.OverUnit([&](Vec2 u) { return Circle(u, b, 0.03f); }, Color{1.0f, 0.97f, 0.80f, fill.a});
}

void Trash(Picture& cv, Color fill) {
  cv.OverUnit(
      [](Vec2 u) {
        const float lid = RoundBox(u, {0.5f, 0.76f}, {0.33f, 0.045f}, 0.03f);
        const float handle = Subtract(RoundBox(u, {0.5f, 0.84f}, {0.11f, 0.06f}, 0.04f),
                                      RoundBox(u, {0.5f, 0.81f}, {0.06f, 0.045f}, 0.02f));
        const Vec2 bin[4] = {{0.275f, 0.655f}, {0.725f, 0.655f}, {0.67f, 0.125f}, {0.33f, 0.125f}};
        float slots = kFar;
        for (float x : {0.40f, 0.5f, 0.60f}) slots = Union(slots, Capsule(u, {x, 0.23f}, {x, 0.55f}, 0.028f));
        return Union(Union(lid, handle), Subtract(Polygon(u, bin) - 0.025f, slots));
      },
      fill);
}

void Video(Picture& cv, Color fill) {
  cv.OverUnit(
      [](Vec2 u) {
        const float body = RoundBox(u, {0.40f, 0.5f}, {0.29f, 0.22f}, 0.07f);
        const Vec2 lens[3] = {{0.66f, 0.5f}, {0.93f, 0.70f}, {0.93f, 0.30f}};
        const Vec2 play[3] = {{0.32f, 0.62f}, {0.32f, 0.38f}, {0.52f, 0.5f}};
        return Union(Subtract(body, Polygon(u, play)), Polygon(u, lens));
      },
      fill);
}

void Hand(Picture& cv, Color fill) {
  // A hand pointing up: the index finger raised, the others folded, the thumb across the palm.
  const Color outline{0.17f, 0.18f, 0.26f, fill.a};
  auto palm = [](Vec2 u) { return RoundBox(u, {0.57f, 0.36f}, {0.20f, 0.18f}, 0.10f); };
  auto thumb = [](Vec2 u) { return Capsule(u, {0.42f, 0.32f}, {0.28f, 0.48f}, 0.065f); };
  auto index = [](Vec2 u) { return Capsule(u, {0.44f, 0.50f}, {0.44f, 0.86f}, 0.075f); };
  auto middle = [](Vec2 u) { return Capsule(u, {0.575f, 0.50f}, {0.575f, 0.60f}, 0.068f); };
  auto ring = [](Vec2 u) { return Capsule(u, {0.70f, 0.47f}, {0.70f, 0.56f}, 0.062f); };
  auto cuff = [](Vec2 u) { return RoundBox(u, {0.58f, 0.11f}, {0.17f, 0.06f}, 0.03f); };
  cv.OverUnit(
      [&](Vec2 u) {
        return Union(Union(Union(palm(u), thumb(u)), Union(index(u), middle(u))), Union(ring(u), cuff(u))) - 0.035f;
      },
      outline);
  cv.OverUnit(cuff, Shade(fill, 0.82f));
  cv.OverUnit([&](Vec2 u) { return Union(palm(u), thumb(u)); }, fill);
  // Each finger outlined on its own so the fingers read apart.
  for (auto finger : {+ring, +middle, +index}) {
    cv.OverUnit([&](Vec2 u) { return finger(u) - 0.018f; }, outline);
    cv.OverUnit(finger, fill);
  }
}

// A circular arrow about the middle: the arc runs counter-clockwise from a0 over `sweep` and ends
// in an arrowhead; `mirror` flips it left to right, which makes it run clockwise.
void CircularArrow(Picture& cv, Color fill, float a0, float sweep, bool mirror) {
  const Vec2 c{0.5f, 0.45f};
  const float r = 0.27f;
  const float end = a0 + sweep;
  const Vec2 radial{std::cos(end), std::sin(end)};
  const Vec2 tangent{-radial.y, radial.x};
  const Vec2 e = c + radial * r;
  const Vec2 head[3] = {e + tangent * 0.17f, e + radial * 0.14f - tangent * 0.02f, e - radial * 0.14f - tangent * 0.02f};
  cv.OverUnit(
      [&](Vec2 u) {
        if (mirror) u.x = 1 - u.x;
        return Union(Arc(u, c, r, 0.065f, a0, sweep), Polygon(u, head));
      },
      fill);
}

void Settings(Picture& cv, Color fill) {
  cv.OverUnit(
      [](Vec2 u) {
        const Vec2 c{0.5f, 0.5f};
        float gear = Circle(u, c, 0.29f);
        for (int k = 0; k < 8; ++k)
          gear = Union(gear, RoundBox(Rotate(u - c, -static_cast<float>(k) * kPi / 4), {0.33f, 0.0f}, {0.09f, 0.075f}, 0.025f));
        return Subtract(gear, Circle(u, c, 0.12f));
      },
      fill);
}

void Home(Picture& cv, Color fill) {
  cv.OverUnit(
      [](Vec2 u) {
        const Vec2 roof[3] = {{0.5f, 0.90f}, {0.93f, 0.52f}, {0.07f, 0.52f}};
        const float house = Union(Union(Polygon(u, roof), RoundBox(u, {0.5f, 0.32f}, {0.28f, 0.22f}, 0.04f)),
                                  RoundBox(u, {0.73f, 0.74f}, {0.05f, 0.10f}, 0.01f));
        return Subtract(house, RoundBox(u, {0.5f, 0.21f}, {0.075f, 0.12f}, 0.03f));
      },
      fill);
}

// Two crossed bars with rounded ends: the glyph that closes a card or an open menu.
void Close(Picture& cv, Color fill) {
  cv.OverUnit([](Vec2 u) { return Union(Capsule(u, {0.2f, 0.2f}, {0.8f, 0.8f}, 0.075f), Capsule(u, {0.2f, 0.8f}, {0.8f, 0.2f}, 0.075f)); },
              fill);
}

bool PaintIcon(const std::string& name, Picture& cv, Color fill) {
  if (name == "bomb") Bomb(cv, fill);
  else if (name == "trash") Trash(cv, fill);
  else if (name == "video") Video(cv, fill);
  else if (name == "hand") Hand(cv, fill);
  else if (name == "undo") CircularArrow(cv, fill, Radians(-150), Radians(245), false);
  else if (name == "retry") CircularArrow(cv, fill, Radians(-190), Radians(290), true);
  else if (name == "settings") Settings(cv, fill);
  else if (name == "home") Home(cv, fill);
  else if (name == "close") Close(cv, fill);
  else return false;
  return true;
}

// A cell with an icon over it: the icon painted on the cell's picture.
RasterImage WithIcon(const SpriteDesc& desc, RasterImage cell) {
  if (desc.icon.empty() || cell.width <= 0 || cell.width != cell.height) return cell;
  Picture cv = Picture::From(cell);
  if (!PaintIcon(desc.icon, cv, Sanitize(desc.iconFill))) return cell;
  return cv.ToImage();
}

}  // namespace

bool SpriteRasterizer::IsKnownIcon(const std::string& name) {
  for (const char* known : {"bomb", "trash", "video", "hand", "undo", "settings", "home", "retry", "close"})
    if (name == known) return true;
  return false;
}

void SpriteRasterizer::PictureSize(const SpriteDesc& desc, int size, int& width, int& height) {
  size = std::clamp(size, kMinSize, kMaxSize);
  width = height = size;
  switch (desc.shape) {
    case SpriteShape::Hexagon: height = HexHeight(size); break;
    case SpriteShape::Panel:
      if (desc.cornerRadius > 0) width = height = 2 * size + 2;  // two corners and a stretchable middle
      else width = height = 4;
      break;
    case SpriteShape::Icon:
      if (!IsKnownIcon(desc.icon)) width = height = 0;
      break;
    case SpriteShape::RoundedSquare:
    case SpriteShape::Circle: break;
  }
}

RasterImage SpriteRasterizer::Rasterize(const SpriteDesc& desc, int size) {
  size = std::clamp(size, kMinSize, kMaxSize);
  int w = 0, h = 0;
  PictureSize(desc, size, w, h);
  if (w <= 0 || h <= 0) return {};
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const Vec2 centre{fw * 0.5f, fh * 0.5f};
  // Shapes stop half a pixel inside the picture so their edge pixels are anti-aliased too.
  const float rounding = std::isfinite(desc.cornerRadius) ? std::clamp(desc.cornerRadius, 0.0f, 0.5f) : 0.0f;

  switch (desc.shape) {
    case SpriteShape::RoundedSquare: {
      const Vec2 half{fw * 0.5f - 0.5f, fh * 0.5f - 0.5f};
      const float r = rounding * (fw - 1);
      return WithIcon(desc, PaintCell(desc, w, h, [&](Vec2 p) { return RoundBox(p, centre, half, r); }, fw, true));
    }
    case SpriteShape::Hexagon: {
      const float circumradius = std::min(fh * 0.5f - 0.5f, (fw - 1) / kSqrt3);
      const float r = std::min(rounding * fw, circumradius * 0.5f);
      return PaintCell(desc, w, h, [&](Vec2 p) { return HexagonPointy(p, centre, circumradius, r); }, fw, true);
    }
    case SpriteShape::Circle:
      return WithIcon(desc, PaintCell(desc, w, h, [&](Vec2 p) { return Circle(p, centre, fw * 0.5f - 0.5f); }, fw, true));
    case SpriteShape::Panel: {
      if (rounding <= 0) {
        SpriteDesc flat = desc;
        flat.bevel = false;
        return PaintCell(flat, w, h, [](Vec2) { return -kFar; }, fw, false);
      }
      const float corner = static_cast<float>(size);
      const Vec2 half{fw * 0.5f - 0.5f, fh * 0.5f - 0.5f};
      // The bands of a bevelled panel stay inside the border so the nine slices keep them whole.
      RasterImage img = PaintCell(desc, w, h, [&](Vec2 p) { return RoundBox(p, centre, half, corner - 0.5f); },
                                  corner * 4.0f, false);
      img.sliceBorder = size;
      return img;
    }
    case SpriteShape::Icon: {
      Picture cv(w, h);
      if (!PaintIcon(desc.icon, cv, Sanitize(desc.fill))) return {};
      return cv.ToImage();
    }
  }
  return {};
}

}  // namespace Platform::Gles
