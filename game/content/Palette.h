#pragma once
// The colours of the game as designers tune them (assets/palette.tsv): the seven piece colours in
// both themes with their hint colour, cell tint, cell sprite and burst, and the empty-cell,
// board and background colours of each theme.
//
// Cell sprites carry their colour: "cell_red_dark" is drawn red with RED's marking, so every
// entry's SpriteColor (the tint) is white, kCellTint. Empty cells are the other way round: a
// neutral sprite tinted with the theme's empty-cell colour. A placed cell is therefore white-tinted
// and an empty one empty-coloured, which is how the board tells them apart (and the saved game
// records the tint); the loader refuses a palette whose empty-cell colour is the cell tint.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/media/SpriteDesc.h"
#include "game/presentation/colorData.h"

namespace Zorvik::Plenthor::Content {

inline constexpr Engine::Color kCellTint{1, 1, 1, 1};

struct ThemeColorsPair {
  Engine::Color dark, light;
  std::vector<Engine::Color> AsList() const { return {dark, light}; }
};

struct Palette {
  std::vector<colorData> dark, light;  // one entry per piece colour, same names in both
  ThemeColorsPair emptyCell, background, board, text;
  // The edge of quiet buttons and of the announcement card, standing 3:1 off the board and the
  // background so that a button in the empty cell's colour still reads as one.
  ThemeColorsPair edge;
  // Every cell sprite of both lists, square and hexagonal: the play screens' sprite table.
  std::vector<std::string> SpriteTable(bool hexagonal) const;

  // The same entries as dark / light with the hexagonal cell sprites, for the hexagonal screen.
  std::vector<colorData> hexDark, hexLight;
  // The marking of each entry, index for index with dark / light.
  std::vector<Engine::SpriteMarking> darkMarkings, lightMarkings;

  const std::vector<colorData>& Entries(bool darkTheme, bool hexagonal) const;
};

// The palette from the asset; when it cannot be read, the built-in one, with an error line.
const Palette& GamePalette();
Palette LoadPalette(const std::string& path);

// Reads palette text. Malformed lines are skipped with an error line naming the source and the
// line; a palette that cannot make a game (a colour missing from one theme, a missing surface
// colour, an empty-cell colour equal to the cell tint) gives nothing, with an error line.
// Entries come out in colour order (RED first), whatever the order of the lines, so the sprite
// table's numbering, which saved games use, does not depend on how the file is arranged.
std::optional<Palette> ParsePalette(const std::string& text, const std::string& sourceName);
// The shipped assets/palette.tsv, compiled in when the build is configured (BuiltInPalette.cpp.in).
const char* BuiltInPaletteText();
Palette BuiltInPalette();

}  // namespace Zorvik::Plenthor::Content
