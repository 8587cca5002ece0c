#pragma once
// A piece's shape and current look.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/board/BlockShapeDetails.h"

namespace Engine {
class Object;
}

namespace Zorvik::Plenthor {

struct BlockShape {
  int blockID = 0;
  int totalBlocks = 0;
  int totalRows = 0;
  int totalColumns = 0;
  std::vector<BlockShapeDetails> objectBlocksids;
  Engine::Color blockColor;        // hint colour
  Engine::Color blockSpriteColor;  // colour of the board cells it fills
  std::string blockSprite;         // sprite of the board cells it fills
  std::string blockPS;             // burst template of its colour
  Engine::Handle<Engine::Object> ColliderObject;  // the anchor: its position is the probe point
};

}  // namespace Zorvik::Plenthor
