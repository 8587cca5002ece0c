#pragma once
// What a soak checks after every move the bot makes: the game document says what the board, the
// tray and the bombs show; there are never more than ten bombs; the score is the sum of the points
// the moves earned; and nothing logged an error since the last check.
#include <string>

namespace Tessera {

struct MoveChecks {
  static constexpr int kMaxBombs = 10;

  // Empty when every check holds; else what broke, first failure only. `points` is what the
  // game's moves so far have earned by its rules. Error lines are taken from the log.
  static std::string Run(int points);
  // Only the log: empty when no error line was written since the last look.
  static std::string TakeErrors();
};

}  // namespace Tessera
