#pragma once
// An app's icon, drawn from its text in the game's own look (no image files): a rounded tile
// in a dark shade of the app's colour holding a small board of cells, some of them filled with
// the colour. The text is "SHAPE #RRGGBB [PATTERN]":
//   SHAPE   "square" (a 3 x 3 board) or "hex" (a flower of seven hexagons: the centre, then the
//           six around it from the top, clockwise);
//   PATTERN one '1' (filled) or '0' per cell, rows from the top for the square board; without
//           it a plus sign (square) or the full flower (hex).
// A text that does not read that way draws nothing.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Zorvik::Plus {

class AppIcon : public Engine::Component {
public:
  struct Design {
    bool hex = false;
    Engine::Color color;
    std::string pattern;  // 9 (square) or 7 (hex) of '0' and '1'
  };
  static std::optional<Design> Read(const std::string& icon);

  // Draws `icon` over this object's rectangle, in place of what it drew before.
  void SetIcon(const std::string& icon);
  const std::string& Icon() const { return icon_; }
  // Whether anything is drawn (the text read).
  bool Drawn() const;

private:
  std::string icon_;
};

}  // namespace Zorvik::Plus
