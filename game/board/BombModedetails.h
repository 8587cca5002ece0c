#pragma once
// One live bomb: the cell it stands on (looked up again by row and column) and its moves left.
#include "game/board/BlockData.h"

namespace Zorvik::Plenthor {

struct BombModedetails {
  BlockData block;
  int counter = 0;
};

}  // namespace Zorvik::Plenthor
