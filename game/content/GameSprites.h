#pragma once
// Puts the game's sprites into Engine::SpriteLibrary: the cell sprites of a palette and the
// interface sprites (empty cells, icons, switch parts, the dialog card).
#include "game/content/Palette.h"

namespace Zorvik::Plenthor::Content {

inline constexpr float kCellCornerRadius = 0.18f;

// A rounded, bevelled square per square cell sprite and a bevelled hexagon per hexagonal one,
// filled with the entry's colour and carrying its marking.
void RegisterPaletteSprites(const Palette& palette);
// "cell_empty", "hex_empty", "bomb", "trash", "video", "hand", "undo", "settings", "home",
// "retry", "switch_track_on", "switch_track_off", "switch_knob", "panel".
void RegisterInterfaceSprites();
// Both, for the game's palette. Safe to call again.
void RegisterGameSprites();

}  // namespace Zorvik::Plenthor::Content
