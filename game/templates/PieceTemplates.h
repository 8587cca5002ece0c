#pragma once
// Builds the piece templates of a play screen from a piece set: each template is an object named
// after the piece (active itself, under a holder the caller keeps inactive, so that its copies
// come out active), carrying the Block component (shape, weight), a first child "blocksContainer"
// with one cell image per occupied cell laid out like the board's cells, and the anchor object
// "ColliderObject" placed where the anchor cell's centre is.
//
// The cells are centred on the template's origin, so a piece sits in the middle of its tray slot
// and scales about its middle; the anchor keeps its place relative to the cells.
#include <vector>

#include "engine/core/Object.h"
#include "game/content/PieceSet.h"

namespace Zorvik::Plenthor::Templates {

struct PieceLayout {
  float cellSize = 96;      // distance between neighbouring cell centres, in canvas units
  float cellGap = 6;        // visible gap between cells
  bool hexagonal = false;   // pointy-top hexagonal cells (see CellOffset)
};

// Vertical distance between hexagonal rows, per unit of cell size: sqrt(3) / 2.
inline constexpr float kHexRowStep = 0.8660254f;

// One template per piece, under `holder` (which the caller keeps inactive), in set order.
std::vector<Engine::Object*> BuildPieceTemplates(Engine::Object* holder, const std::vector<Content::PieceDef>& pieces,
                                                 const PieceLayout& layout);

// Local position of a cell's centre relative to the anchor cell, in the same units. Rows grow
// downward. Square: (column·w, −row·w). Hexagonal: ((column − row/2)·w, −row·kHexRowStep·w), so
// (r, c±1) are the side neighbours and (r+1, c), (r+1, c+1) the lower-left and lower-right ones.
// The board lays its cells out with the same function.
Engine::Vec2 CellOffset(int row, int column, const PieceLayout& layout);

// Width and height of one cell image: the cell size less the gap; a hexagon is 2/sqrt(3) times
// taller than wide.
Engine::Vec2 CellImageSize(const PieceLayout& layout);

}  // namespace Zorvik::Plenthor::Templates
