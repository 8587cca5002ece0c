/*
 * Turns an icon's text into a small board of coloured cells built from UI images. Read checks the
 * whole text before anything is drawn, so SetIcon can index the pattern without further tests. The
 * drawing hangs under one child named "Art", which makes replacing it a single destroy and lets
 * Drawn answer by looking for that child.
 */
#include "game/services/AppIcon.h"

#include <cmath>
#include <sstream>

#include "engine/core/Object.h"
#include "game/templates/UiBuild.h"

namespace Zorvik::Plus {

namespace {
constexpr const char* kArtName = "Art";
constexpr const char* kSquareDefault = "010111010";
constexpr const char* kHexDefault = "1111111";

Engine::Color Shade(Engine::Color c, float k, float alpha = 1) { return {c.r * k, c.g * k, c.b * k, alpha}; }

bool IsPattern(const std::string& p, std::size_t cells) {
  return p.size() == cells && p.find_first_not_of("01") == std::string::npos;
}
}  // namespace

std::optional<AppIcon::Design> AppIcon::Read(const std::string& icon) {
  std::istringstream in(icon);
  std::string shape, colour, pattern, extra;
  if (!(in >> shape >> colour)) return std::nullopt;
  in >> pattern;
  // A missing pattern makes the read above fail, which leaves `pattern` empty for the default and
  // makes this read fail too. A fourth word refuses the whole text.
  if (in >> extra) return std::nullopt;
  Design d;
  if (shape == "hex")
    d.hex = true;
  else if (shape != "square")
    return std::nullopt;
  // The colour is '#' and six hex digits, so "#FFF" is refused for its length; the digit search
  // starts at 1 to skip the '#'.
  if (colour.size() != 7 || colour[0] != '#' || colour.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
    return std::nullopt;
  d.color = Engine::Color::FromHex(colour.c_str());
  const std::size_t cells = d.hex ? 7 : 9;
  if (pattern.empty()) pattern = d.hex ? kHexDefault : kSquareDefault;
  if (!IsPattern(pattern, cells)) return std::nullopt;
  d.pattern = pattern;
  return d;
}

bool AppIcon::Drawn() const { return GetObject()->FindChild(kArtName) != nullptr; }

void AppIcon::SetIcon(const std::string& icon) {
  namespace T = Zorvik::Plenthor::Templates;
  icon_ = icon;
  Engine::Object* self = GetObject();
  // Destroyed at once, so that Drawn does not find the old art after a new text that fails to
  // read.
  if (Engine::Object* old = self->FindChild(kArtName)) Engine::Object::DestroyImmediate(old);
  const std::optional<Design> d = Read(icon);
  if (!d) return;
  Engine::Object* art = T::Stretched(kArtName, self);
  T::AddImage(art, "panel", Shade(d->color, 0.3f), false);
  const Engine::Vec2 size = self->SizeDelta();
  // The shorter side sets the scale, so the board keeps its proportions in an oblong rectangle.
  const float side = std::min(size.x, size.y);
  const Engine::Color empty = Shade(d->color, 0.55f, 0.55f);
  auto cell = [&](int i, Engine::Vec2 at, float cellSide) {
    Engine::Object* c = T::Rect("Cell" + std::to_string(i), art, {0.5f, 0.5f}, at, {cellSide, cellSide});
    T::AddImage(c, d->hex ? "hex_empty" : "cell_empty", d->pattern[static_cast<std::size_t>(i)] == '1' ? d->color : empty,
                false);
  };
  if (!d->hex) {
    // With a side of 100 the cells are 25 wide at steps of 27, leaving gaps of 2 and a board 79
    // across. Cell 5 has column 5 % 3 - 1 = 1 and row 1 - 5 / 3 = 0, so it lies at (27, 0), right
    // of the centre.
    const float step = side * 0.27f, cellSide = side * 0.25f;
    for (int i = 0; i < 9; ++i)
      cell(i, {static_cast<float>(i % 3 - 1) * step, static_cast<float>(1 - i / 3) * step}, cellSide);
  } else {
    // The hexagons lie on a flat side, so the six around the centre lie at 60° steps from the
    // top, one flat side's height away.
    const float step = side * 0.27f, cellSide = side * 0.27f;
    cell(0, {0, 0}, cellSide);
    for (int k = 0; k < 6; ++k) {
      // Starts at 90° and subtracts 60° a step, which runs clockwise. With a side of 100, k = 0
      // lands at (0, 27) and k = 1, at 30°, near (23.4, 13.5). Pattern index 0 is the centre,
      // hence k + 1.
      const float a = 3.14159265f / 2 - static_cast<float>(k) * 3.14159265f / 3;
      cell(k + 1, {step * std::cos(a), step * std::sin(a)}, cellSide);
    }
  }
}

}  // namespace Zorvik::Plus
