/*
 * Turns piece definitions into template objects that the tray can copy. CellOffset is the single
 * source of cell positions: the templates here and the board layout both use it, which keeps a
 * dropped piece aligned with the board. BuildPieceTemplates measures each piece's extent, centres
 * the cell images and the anchor on it, then fills in the Block data.
 */
#include "game/templates/PieceTemplates.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/board/Block.h"

namespace Zorvik::Plenthor::Templates {

using namespace Content;
namespace {
// The anchor is a probe point, not something to see or hit: a small rectangle will do.
constexpr float kAnchorSizeFraction = 0.2f;
}  // namespace

// Each hexagonal row shifts half a cell left: at cell size 108, cell (1, 0) lies at (-54, -93.5)
// and (1, 1) at (54, -93.5).
Engine::Vec2 CellOffset(int row, int column, const PieceLayout& layout) {
  const float w = layout.cellSize;
  const auto r = static_cast<float>(row), c = static_cast<float>(column);
  if (layout.hexagonal) return {(c - r * 0.5f) * w, -r * kHexRowStep * w};
  return {c * w, -r * w};
}

// Size 108 with gap 6 gives a hexagon 102 wide and about 117.8 tall. A gap larger than the cell
// gives zero, not a negative size.
Engine::Vec2 CellImageSize(const PieceLayout& layout) {
  const float side = std::max(0.0f, layout.cellSize - layout.cellGap);
  return {side, layout.hexagonal ? side / kHexRowStep : side};
}

std::vector<Engine::Object*> BuildPieceTemplates(Engine::Object* holder, const std::vector<Content::PieceDef>& pieces,
                                                 const PieceLayout& layout) {
  std::vector<Engine::Object*> out;
  if (!holder) {
    Engine::Log::Error("piece templates need a holder object");
    return out;
  }
  const Engine::Vec2 cellSize = CellImageSize(layout);
  const char* const neutralSprite = layout.hexagonal ? "hex_empty" : "cell_empty";
  for (std::size_t index = 0; index < pieces.size(); ++index) {
    const PieceDef& def = pieces[index];
    if (def.cells.empty()) {
      Engine::Log::Error("piece " + def.name + " has no cells; no template made");
      continue;
    }
    // The cells' extent, to centre them on the template's origin.
    Engine::Vec2 lo = CellOffset(def.cells[0].rowID, def.cells[0].columnId, layout), hi = lo;
    for (const auto& cell : def.cells) {
      const Engine::Vec2 p = CellOffset(cell.rowID, cell.columnId, layout);
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Three cells in a row at size 96 have centres at 0, 96 and 192; subtracting the middle, 96,
    // puts them at -96, 0 and 96.
    const Engine::Vec2 centre = (lo + hi) * 0.5f;
    int minR = def.cells[0].rowID, maxR = minR, minC = def.cells[0].columnId, maxC = minC;
    for (const auto& cell : def.cells) {
      minR = std::min(minR, cell.rowID), maxR = std::max(maxR, cell.rowID);
      minC = std::min(minC, cell.columnId), maxC = std::max(maxC, cell.columnId);
    }

    Engine::Object* piece = Engine::Object::Create(def.name, holder);
    piece->SetSizeDelta(hi - lo + cellSize);

    // Created before the anchor to remain the first child. The play screen shrinks this container
    // alone for long pieces, so the anchor must stay outside it.
    Engine::Object* container = Engine::Object::Create("blocksContainer", piece);
    container->SetSizeDelta(piece->SizeDelta());
    for (std::size_t i = 0; i < def.cells.size(); ++i) {
      const auto& cell = def.cells[i];
      Engine::Object* image = Engine::Object::Create("Cell_" + std::to_string(i), container);
      image->SetSizeDelta(cellSize);
      image->SetAnchoredPosition(CellOffset(cell.rowID, cell.columnId, layout) - centre);
      image->AddComponent<Engine::Image>(neutralSprite);
    }

    Engine::Object* anchor = Engine::Object::Create("ColliderObject", piece);
    anchor->SetSizeDelta(Engine::Vec2{layout.cellSize, layout.cellSize} * kAnchorSizeFraction);
    // Cell (0, 0) is the reference even if the piece does not occupy it.
    anchor->SetAnchoredPosition(CellOffset(0, 0, layout) - centre);

    auto* block = piece->AddComponent<Block>();
    block->blockProbability = def.weight;
    // The id is the position in the piece set, not in the returned list: a skipped piece leaves a
    // gap in the ids.
    block->ObjectDetails.blockID = static_cast<int>(index);
    block->ObjectDetails.objectBlocksids = def.cells;
    block->ObjectDetails.totalBlocks = static_cast<int>(def.cells.size());
    block->ObjectDetails.totalRows = maxR - minR + 1;
    block->ObjectDetails.totalColumns = maxC - minC + 1;
    block->ObjectDetails.ColliderObject = anchor;
    out.push_back(piece);
  }
  return out;
}

}  // namespace Zorvik::Plenthor::Templates
