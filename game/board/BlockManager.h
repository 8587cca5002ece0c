#pragma once
// The board: finds the play screen's cell images by name ("Block_<row>_<column>", the direct
// children of its object), keeps one record per existing cell, paints empty cells in the theme's
// empty colour, restores a resumed board from the game document, resets the grid for a new game
// and repaints empty cells when the theme changes.
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/data/XmlDocument.h"
#include "game/board/BlockData.h"
#include "game/board/BoardRules.h"

namespace Zorvik::Plenthor {

class BlockManager : public Engine::Component {
public:
  static inline Engine::Handle<BlockManager> instance;

  int TotalRows = 10;
  int TotalColumns = 10;
  std::vector<BlockData> BlockList;
  Engine::Color blockColor;                // the current empty-cell colour
  std::vector<Engine::Color> ThemeColors;  // [0] dark, [1] light empty-cell colour

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  void InitializeBlocks();
  void ReInitializeBlocks();
  void OnThemeChangedEvent(bool isDarkTheme);
  // One step of undo: back to the snapshot `lastMoveData`, or an empty board without one.
  void ProcessUndo();

  // The first record at (row, column), or null.
  BlockData* FindBlock(int rowId, int columnId);
  // The rules of this board as it stands: its records in order (record i is the rules' cell i),
  // and on the hexagonal board the controller's slanted lines. Made again when the layout changed.
  const BoardRules& Rules();
  // Whether record i is filled, in the form the rules ask it.
  auto Filled() const {
    return [this](std::size_t i) { return BlockList[i].isFilled; };
  }

  // A cell is empty when its colour is either theme's empty colour.
  bool IsEmptyColor(const Engine::Color& c) const;

  // The cell restore rule: the record for (r, c) with its image set from `doc`. Malformed cell
  // data (a missing colour or sprite, text that is no number, a sprite number outside the table)
  // restores the cell as empty, with an error line.
  BlockData RestoreCell(int counter, int r, int c, Engine::Image* image, const Engine::XmlDocument& doc);

private:
  Engine::SubscriptionId subscription_ = 0;
  std::optional<BoardRules> rules_;
};

}  // namespace Zorvik::Plenthor
