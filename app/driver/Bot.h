#pragma once
// The self-playing bot: plays whole games through the driver's own commands, so every press,
// drag and drop goes the way a player's does (input gate, buttons found by their handlers, the
// pointer path of `place`). It reads the board and the tray straight from the game to choose its
// moves: every tray piece on every cell where it fits, rated by the lines it clears and the board
// it leaves.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/driver/BotBoard.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/gameplay/GameMode.h"

namespace Tessera {

class Driver;

class Bot {
public:
  struct Options {
    Zorvik::Plenthor::GameMode mode = Zorvik::Plenthor::GameMode::classic;
    int games = 1;
    std::uint32_t seed = 1;         // given to the app when the bot starts it
    int maxMoves = 20000;           // per game; reached, the game is given up as "cap"
    double maxSeconds = 4 * 3600.0;  // simulated, per game; likewise
    bool check = false;              // the soak's checks after every move (MoveChecks); a failure ends the run
  };

  struct GameResult {
    int game = 0;  // from 1
    std::string mode;
    int score = 0;
    int moves = 0;        // placements the game accepted
    int lines = 0;        // full lines those placements cleared
    int cells = 0;        // cells they filled
    int linePoints = 0;   // what the game pays for those lines, by its rule
    int failedDrops = 0;  // drops that were not accepted (the next candidate was tried)
    int misplaced = 0;    // accepted drops whose board differed from the one the bot expected
    std::string reason;   // the game-over screen's reason, or "cap", or why the bot could not go on
    double seconds = 0;   // simulated, from the first possible move to the end
    bool ended = false;   // the game-over screen opened
    nlohmann::json ToJson() const;
  };

  struct Summary {
    std::string mode;
    int games = 0;
    double meanScore = 0;
    int bestScore = 0;
    int totalMoves = 0;
    double seconds = 0;
    bool ok = true;  // every game ended by the game's rules or a cap
    bool checked = false;  // every move passed the soak's checks
    nlohmann::json ToJson() const;
  };

  Bot(Driver& driver, Options options);

  // Plays one game of the bot's mode to its end: starts the app if it is not running (seeded),
  // goes in from whatever screen is open (the main screen's mode button, the mode's
  // introduction, a game-over screen's retry; an open game of this mode is played on), and
  // returns with the game-over screen open. A game given up (cap, or a bot that cannot go on)
  // returns on the main screen instead.
  GameResult PlayGame();
  // On the game-over screen: a new game on the same play screen, ready for its first move.
  bool Retry();
  // On the game-over screen: back to the main screen, once the game-over screen is gone.
  bool Home();
  // The options' number of games: retry after odd games, home after even ones and after the last,
  // so both ways back into a game are used. Each result goes to `onGame` as it is known.
  Summary Run(const std::function<void(const GameResult&)>& onGame = {});

  // The move the bot would make on the open play screen now: a tray slot and the cell for its
  // piece's anchor; none when nothing fits.
  struct Choice {
    int slot = 0;
    int row = 0;
    int column = 0;
  };
  std::optional<Choice> NextMove();

  // Why the bot last could not go on; empty when it always could.
  const std::string& Problem() const { return problem_; }

private:
  struct Candidate {
    int slot = 0;
    std::size_t anchor = 0;
    double value = 0;
  };

  bool StepFrames(int frames);
  bool StepUntil(const std::function<bool()>& done, int maxFrames);
  std::string Top() const;
  bool GateOpen() const;
  // Presses the button bound to `handler` until `done` holds, waiting out the input gate.
  bool Press(const std::string& handler, const std::function<bool()>& done);
  // A house ad card over the screen is closed first, as a player would once it lets them.
  bool CloseAdCard();
  bool EnterGame();
  bool ReadyToMove() const;
  bool Ending() const;
  // Leaves the open game for the main screen; false when it cannot.
  bool GiveUp();
  bool Fail(const std::string& why);
  void ReadLargestPieces();
  std::vector<Candidate> Candidates();
  // One placement to its end; false when the game cannot go on (reason set).
  bool Move(GameResult& result);
  void ReadGameOver(GameResult& result) const;

  Driver& driver_;
  Options options_;
  BotBoard board_;
  std::vector<BotBoard::Offsets> largest_;
  Engine::Handle<Engine::Object> leavingGameOver_;  // a game-over screen on its way out
  int gamesPlayed_ = 0;
  std::string problem_;
};

}  // namespace Tessera
