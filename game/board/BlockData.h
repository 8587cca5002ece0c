#pragma once
// One board cell: its grid position, whether a placed piece fills it, and its image.
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"

namespace Zorvik::Plenthor {

struct BlockData {
  int blockId = 0;  // row * TotalColumns + column, counting positions without a cell
  int rowId = 0;
  int columnId = 0;
  bool isFilled = false;
  Engine::Handle<Engine::Image> block;  // owned by the layout
};

}  // namespace Zorvik::Plenthor
