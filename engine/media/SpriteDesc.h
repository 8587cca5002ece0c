#pragma once
// How the renderer draws a named sprite until drawn art replaces it: a shape filled with one
// colour, optionally bevelled, with a centred marking in a darker shade of the fill and an icon
// over it, or an icon alone.
#include <string>

#include "engine/core/Math.h"

namespace Engine {

enum class SpriteShape { RoundedSquare, Hexagon, Circle, Icon, Panel };

// Markings make piece colours tell apart without hue.
enum class SpriteMarking { None, Dot, HBar, Ring, DiagonalStripe, Triangle, Cross };

struct SpriteDesc {
  SpriteShape shape = SpriteShape::RoundedSquare;
  Color fill{1, 1, 1, 1};
  float cornerRadius = 0;  // fraction of the shorter side of the rectangle; 0.5 rounds it fully
  bool bevel = false;      // light top edge, darker bottom edge
  SpriteMarking marking = SpriteMarking::None;
  float markingSize = 0.4f;   // fraction of the shorter side
  float markingShade = 0.6f;  // the marking's colour is the fill's scaled by this
  // For SpriteShape::Icon: the icon ("bomb", "trash", "video", ...) in the fill colour. For a cell
  // shape (rounded square, hexagon, circle): an icon drawn over the cell in `iconFill`.
  std::string icon;
  Color iconFill{0, 0, 0, 1};

  Color MarkingColor() const { return {fill.r * markingShade, fill.g * markingShade, fill.b * markingShade, fill.a}; }
};

// "none", "dot", "hbar", "ring", "stripe", "triangle", "cross" (as data files spell them).
const char* SpriteMarkingName(SpriteMarking marking);
// False, leaving `out` alone, for any other text.
bool ParseSpriteMarking(const std::string& text, SpriteMarking& out);

}  // namespace Engine
