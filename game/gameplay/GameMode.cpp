/*
 * Turns play modes into text and back, and builds the stored score keys from that same text, so a
 * mode renamed in ModeName no longer finds its old scores.
 */
#include "game/gameplay/GameMode.h"

#include <array>

namespace Zorvik::Plenthor {

const char* ModeName(GameMode mode) {
  switch (mode) {
    case GameMode::classic: return "classic";
    case GameMode::plus: return "plus";
    case GameMode::bomb: return "bomb";
    case GameMode::hexa: return "hexa";
    case GameMode::timer: return "timer";
  }
  return "classic";
}

bool ParseGameMode(const std::string& text, GameMode& out) {
  for (int i = 0; i <= 4; ++i) {
    const auto m = static_cast<GameMode>(i);
    // The match is exact: "3" gives hexa, while "03" or "Hexa" matches nothing and leaves out
    // unchanged.
    if (text == ModeName(m) || text == std::to_string(i)) {
      out = m;
      return true;
    }
  }
  return false;
}

const std::string& ScoreKey(ScoreKind kind, GameMode mode) {
  // Made once: a count-up stores under them on every change of the score.
  static const std::array<std::array<std::string, 5>, 2> keys = [] {
    std::array<std::array<std::string, 5>, 2> k;
    for (std::size_t i = 0; i < 5; ++i) {
      k[0][i] = std::string("lastscore_") + ModeName(static_cast<GameMode>(i));
      k[1][i] = std::string("bestscore_") + ModeName(static_cast<GameMode>(i));
    }
    return k;
  }();
  const auto i = static_cast<std::size_t>(mode);
  // A negative mode becomes a huge index in the cast, so it too lands on the classic key, as in
  // ModeName.
  return keys[static_cast<std::size_t>(kind)][i < 5 ? i : 0];
}

}  // namespace Zorvik::Plenthor
