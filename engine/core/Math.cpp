/*
 * Parses hex colours and builds, combines and inverts the affine transforms that carry points
 * between an object's space and its parent's or the world's.
 */
#include "engine/core/Math.h"

#include <cstdlib>
#include <cstring>

namespace Engine {

namespace {
int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}
}  // namespace

Color Color::FromHex(const char* hex) {
  if (!hex || hex[0] != '#') return {};
  const std::size_t len = std::strlen(hex + 1);
  if (len != 6 && len != 8) return {};
  float ch[4] = {1, 1, 1, 1};
  // Each pair of digits is one channel: "#FF8000" gives 1, 128/255 (about 0.5) and 0, and alpha
  // keeps its preset 1 because only three pairs are read.
  for (std::size_t i = 0; i < len / 2; ++i) {
    const int hi = HexDigit(hex[1 + 2 * i]);
    const int lo = HexDigit(hex[2 + 2 * i]);
    if (hi < 0 || lo < 0) return {};
    ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return {ch[0], ch[1], ch[2], ch[3]};
}

Affine Affine::TRS(Vec3 t, float degrees, Vec3 s) {
  Affine m;
  // Without rotation b and c stay exactly 0, and the trigonometry is skipped.
  if (degrees == 0) {
    m.a = s.x;
    m.d = s.y;
  } else {
    const float rad = degrees * 3.14159265358979323846f / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    m.a = cs * s.x;
    m.b = sn * s.x;
    m.c = -sn * s.y;
    m.d = cs * s.y;
  }
  m.tx = t.x;
  m.ty = t.y;
  m.sz = s.z;
  m.tz = t.z;
  return m;
}

Affine Affine::operator*(const Affine& o) const {
  Affine m;
  m.a = a * o.a + c * o.b;
  m.b = b * o.a + d * o.b;
  m.c = a * o.c + c * o.d;
  m.d = b * o.c + d * o.d;
  // The inner offset is rotated and scaled by this transform before its own offset is added.
  m.tx = a * o.tx + c * o.ty + tx;
  m.ty = b * o.tx + d * o.ty + ty;
  m.sz = sz * o.sz;
  m.tz = sz * o.tz + tz;
  return m;
}

Affine Affine::Inverse() const {
  Affine m;
  const float det = Determinant();
  if (det == 0 || sz == 0) {
    // A collapsed transform (scale 0) has no inverse; map everything far away so nothing hits it.
    m.a = m.d = 0;
    m.tx = m.ty = 1e30f;
    m.sz = 0;
    m.tz = 1e30f;
    return m;
  }
  const float inv = 1.0f / det;
  m.a = d * inv;
  m.b = -b * inv;
  m.c = -c * inv;
  m.d = a * inv;
  // Uses the inverted a to d, so those must be set first.
  m.tx = -(m.a * tx + m.c * ty);
  m.ty = -(m.b * tx + m.d * ty);
  m.sz = 1.0f / sz;
  m.tz = -tz / sz;
  return m;
}

}  // namespace Engine
