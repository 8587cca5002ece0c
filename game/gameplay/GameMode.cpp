/*
 * Turns modes into names, and text back into a mode by trying each one's name and number.
 */
#include "game/gameplay/GameMode.h"

namespace Zorvik::Plenthor {

const char* ModeName(GameMode mode) {
  switch (mode) {
    case GameMode::classic: return "classic";
    case GameMode::plus: return "plus";
    case GameMode::bomb: return "bomb";
    case GameMode::hexa: return "hexa";
    case GameMode::timer: return "timer";
  }
  // A value outside the enum, such as 7, is named classic.
  return "classic";
}

bool ParseGameMode(const std::string& text, GameMode& out) {
  // The bound must reach the last mode, timer at 4.
  for (int i = 0; i <= 4; ++i) {
    const auto m = static_cast<GameMode>(i);
    if (text == ModeName(m) || text == std::to_string(i)) {
      out = m;
      return true;
    }
  }
  return false;
}

}  // namespace Zorvik::Plenthor
