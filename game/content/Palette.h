#pragma once
// The colours of the game as designers tune them (assets/palette.tsv): the seven piece colours in
// both themes with their hint colour, cell tint, cell sprite and burst, and the empty-cell,
// board and background colours of each theme.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/presentation/colorData.h"

namespace Zorvik::Plenthor::Content {

struct ThemeColorsPair {
  Engine::Color dark, light;
  std::vector<Engine::Color> AsList() const { return {dark, light}; }
};

struct Palette {
  std::vector<colorData> dark, light;  // one entry per piece colour, same names in both
  ThemeColorsPair emptyCell, background, board, text;
  // Every cell sprite of both lists, square and hexagonal: the play screens' sprite table.
  std::vector<std::string> SpriteTable(bool hexagonal) const;
};

// The palette from the asset; when it cannot be read, the built-in one, with an error line.
const Palette& GamePalette();
Palette LoadPalette(const std::string& path);

}  // namespace Zorvik::Plenthor::Content
