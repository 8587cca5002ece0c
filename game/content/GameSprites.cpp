#include "game/content/GameSprites.h"

#include "engine/media/SpriteLibrary.h"

namespace Zorvik::Plenthor::Content {
namespace {
Engine::SpriteDesc Cell(Engine::SpriteShape shape, Engine::Color fill, Engine::SpriteMarking marking) {
  Engine::SpriteDesc d;
  d.shape = shape;
  d.fill = fill;
  d.cornerRadius = shape == Engine::SpriteShape::RoundedSquare ? kCellCornerRadius : 0.0f;
  d.bevel = true;
  d.marking = marking;
  return d;
}

Engine::SpriteDesc Icon(const char* name, Engine::Color fill) {
  Engine::SpriteDesc d;
  d.shape = Engine::SpriteShape::Icon;
  d.fill = fill;
  d.icon = name;
  return d;
}

void RegisterTheme(const std::vector<colorData>& square, const std::vector<colorData>& hex,
                   const std::vector<Engine::SpriteMarking>& markings) {
  for (std::size_t i = 0; i < square.size(); ++i) {
    const auto marking = i < markings.size() ? markings[i] : Engine::SpriteMarking::None;
    Engine::SpriteLibrary::Register(square[i].Sprite, Cell(Engine::SpriteShape::RoundedSquare, square[i].color, marking));
    if (i < hex.size())
      Engine::SpriteLibrary::Register(hex[i].Sprite, Cell(Engine::SpriteShape::Hexagon, hex[i].color, marking));
  }
}
}  // namespace

void RegisterPaletteSprites(const Palette& palette) {
  RegisterTheme(palette.dark, palette.hexDark, palette.darkMarkings);
  RegisterTheme(palette.light, palette.hexLight, palette.lightMarkings);
}

void RegisterInterfaceSprites() {
  using Engine::SpriteLibrary;
  using Engine::SpriteMarking;
  using Engine::SpriteShape;
  const Engine::Color white{1, 1, 1, 1};
  // Neutral: the board tints empty cells with the theme's empty-cell colour.
  SpriteLibrary::Register("cell_empty", Cell(SpriteShape::RoundedSquare, white, SpriteMarking::None));
  SpriteLibrary::Register("hex_empty", Cell(SpriteShape::Hexagon, white, SpriteMarking::None));

  // The bomb: dark, its fuse lit, on a white cell that the bomb's own colour tints (white, or the
  // danger colour at its last move). The other icons are white for theme handlers to tint.
  Engine::SpriteDesc bomb = Cell(SpriteShape::RoundedSquare, white, SpriteMarking::None);
  bomb.icon = "bomb";
  bomb.iconFill = Engine::Color::FromHex("#23262F");
  SpriteLibrary::Register("bomb", bomb);
  for (const char* name : {"trash", "video", "hand", "undo", "settings", "home", "retry", "close"})
    SpriteLibrary::Register(name, Icon(name, white));

  Engine::SpriteDesc track;
  track.shape = SpriteShape::Panel;
  track.cornerRadius = 0.5f;  // a pill
  // Both tracks stand 3.2:1 or more off the menu's card in either theme, and the white knob 4.9:1
  // off either track: the confirming green for on, a slate grey for off.
  track.fill = Engine::Color::FromHex("#0B7F62");
  SpriteLibrary::Register("switch_track_on", track);
  track.fill = Engine::Color::FromHex("#6B7080");
  SpriteLibrary::Register("switch_track_off", track);

  Engine::SpriteDesc knob;
  knob.shape = SpriteShape::Circle;
  knob.fill = white;
  knob.bevel = true;
  SpriteLibrary::Register("switch_knob", knob);

  Engine::SpriteDesc panel;
  panel.shape = SpriteShape::Panel;
  panel.cornerRadius = 0.06f;
  panel.fill = white;  // tinted with the theme's board colour where it is used
  SpriteLibrary::Register("panel", panel);
}

void RegisterGameSprites() {
  RegisterPaletteSprites(GamePalette());
  RegisterInterfaceSprites();
}

}  // namespace Zorvik::Plenthor::Content
