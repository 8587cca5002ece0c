// The self-playing bot: whole games through the driver's commands, as a player plays them, in
// every mode; the way out of a finished game by retry and by home; and the binary's --bot run.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <sys/wait.h>
#include <vector>

#include "app/driver/Bot.h"
#include "app/driver/Driver.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/board/BlockManager.h"
#include "game/board/BlockTrayManager.h"
#include "game/gameplay/GamePlay.h"
#include "game/savegame/GameDataManager.h"
#include "game/screens/GameController.h"
#include "game/screens/GameOver.h"
#include "tests/support/DriverSteps.h"
#include "tests/support/PlaySetup.h"

using nlohmann::json;
using Tessera::Bot;
using Tessera::Driver;
using Tessera::Testing::Names;
using Tessera::Testing::Ok;
using namespace Zorvik::Plenthor;

namespace {

constexpr int kTestMoves = 80;  // a bot game runs to thousands of moves; the cap keeps a test short

Names Stack() {
  const GameController* root = GameController::instance.Get();
  return root ? root->WindowNames() : Names{};
}

bool GameOverScreenExists() {
  const Engine::Scene* scene = Engine::Scene::Current();
  return scene && scene->FindObjectOfType<GameOver>(true) != nullptr;
}

// One game from a fresh app: the main screen, the mode's button, its introduction, the game.
struct Played {
  Bot::GameResult result;
  Names stack;
};

Played PlayFresh(GameMode mode, std::uint32_t seed) {
  Driver d{Driver::Options{}};
  Bot::Options options;
  options.mode = mode;
  options.seed = seed;
  options.maxMoves = kTestMoves;
  Bot bot(d, options);
  Played p{bot.PlayGame(), Stack()};
  return p;
}

// The board crowded with filled cells but for two holes in every row and column, none next to
// another, so that only a single cell fits; and a hand with one single. The game ends within a
// few moves.
void Crowd() {
  Tessera::Testing::FillAllButIsolatedHoles();
  Tessera::Testing::Hand({"Single", "Square3", "Line5H"});
}

}  // namespace

TEST(ScenarioBot, EveryModeIsPlayedThroughTheButtonsToItsEndAndRepeatsWithTheSameSeed) {
  for (const GameMode mode : {GameMode::classic, GameMode::plus, GameMode::bomb, GameMode::hexa, GameMode::timer}) {
    SCOPED_TRACE(ModeName(mode));
    const Played first = PlayFresh(mode, 3);
    const Bot::GameResult& r = first.result;
    EXPECT_EQ(r.mode, ModeName(mode));
    // Each mode ends its own ways, and the reason reads as the game-over screen shows it.
    const std::string own = mode == GameMode::bomb ? "A bomb went off" : mode == GameMode::timer ? "Time is up" : "";
    EXPECT_TRUE(r.reason == "No more space" || r.reason == "cap" || (!own.empty() && r.reason == own)) << r.reason;
    EXPECT_GT(r.moves, 0);
    EXPECT_LE(r.moves, kTestMoves);
    EXPECT_GE(r.score, 10 * r.moves);
    // The lines the bot counted are the ones the game paid for.
    EXPECT_EQ(r.score, 10 * r.cells + r.linePoints);
    EXPECT_GT(r.lines, 0);
    EXPECT_EQ(r.failedDrops, 0);
    EXPECT_EQ(r.misplaced, 0);
    EXPECT_GT(r.seconds, 0.0);
    // A finished game waits on its result; a game given up leaves the main screen alone.
    EXPECT_EQ(first.stack, r.ended ? (Names{"GamePlay", "GameOver"}) : Names{"MainScreen"});

    const Played again = PlayFresh(mode, 3);
    EXPECT_EQ(again.result.score, r.score);
    EXPECT_EQ(again.result.moves, r.moves);
    EXPECT_EQ(again.result.lines, r.lines);
    EXPECT_EQ(again.result.seconds, r.seconds);
    EXPECT_EQ(again.result.reason, r.reason);
  }
}

TEST(ScenarioBot, AFinishedGameIsReadAndLeftByRetryOrByHomeWithItsScreenGone) {
  Engine::Log::SetEcho(false);
  Driver d{Driver::Options{}};
  Ok(d, "seed 7");
  Ok(d, "start");
  Ok(d, "frames 1");
  Ok(d, "play classic");
  Ok(d, "wait 1.5");
  Bot bot(d, Bot::Options{});

  for (const bool retry : {true, false}) {
    SCOPED_TRACE(retry ? "retry" : "home");
    Crowd();
    Ok(d, "frames 1");
    const Bot::GameResult r = bot.PlayGame();
    ASSERT_TRUE(r.ended) << r.reason;
    EXPECT_EQ(r.reason, "No more space");
    EXPECT_EQ(Stack(), (Names{"GamePlay", "GameOver"}));
    const GamePlay* play = GamePlay::instance.Get();
    ASSERT_NE(play, nullptr);
    EXPECT_GE(r.moves, 1);
    EXPECT_EQ(r.moves, play->TotalMoves);
    EXPECT_EQ(r.score, play->Score);
    EXPECT_EQ(r.score, 10 * r.cells + r.linePoints);

    if (retry) {
      ASSERT_TRUE(bot.Retry()) << bot.Problem();
      EXPECT_EQ(Stack(), Names{"GamePlay"});
      EXPECT_FALSE(GameOverScreenExists());
      EXPECT_EQ(GamePlay::instance->Score, 0);
      for (const BlockData& cell : BlockManager::instance->BlockList) EXPECT_FALSE(cell.isFilled);
      for (int s = 1; s <= 3; ++s) EXPECT_NE(BlockTrayManager::instance->PieceIn(s), nullptr);
    } else {
      ASSERT_TRUE(bot.Home()) << bot.Problem();
      EXPECT_EQ(Stack(), Names{"MainScreen"});
      EXPECT_FALSE(GameOverScreenExists());
      EXPECT_EQ(GamePlay::instance.Get(), nullptr);
    }
  }
  // Neither is possible without a game-over screen.
  EXPECT_FALSE(bot.Retry());
  EXPECT_FALSE(bot.Home());
}

TEST(ScenarioBot, WithABombAboutToGoOffTheBotClearsItsLineBeforeABiggerClearElsewhere) {
  struct Case {
    int counter;
    int row, column;  // the single's cell the bot chooses
  };
  // Row 0 lacks (0, 8); row 5 and column 9 lack (5, 9): a single there clears two lines, one at
  // (0, 8) clears the row the bomb stands on.
  for (const Case c : {Case{1, 0, 8}, Case{2, 0, 8}, Case{9, 5, 9}}) {
    SCOPED_TRACE("counter " + std::to_string(c.counter));
    Engine::Log::SetEcho(false);
    Driver d{Driver::Options{}};
    Ok(d, "seed 7");
    Ok(d, "pref-set Bomb_playedbefore int 1");
    Ok(d, "start");
    Ok(d, "frames 1");
    Ok(d, "play bomb");
    Ok(d, "wait 1.5");
    Tessera::Testing::FillCells(
        [](int r, int col) { return (r == 0 && col != 8) || (r == 5 && col != 9) || (col == 9 && r != 5); });
    GamePlay* play = GamePlay::instance.Get();
    BlockData* cell = BlockManager::instance->FindBlock(0, 3);
    play->ShowBomb(*cell->block.Get(), c.counter);
    play->bombPlacingDetails.push_back(BombModedetails{*cell, c.counter});
    Tessera::Testing::Hand({"Single", "", ""});
    Ok(d, "frames 1");
    Bot bot(d, Bot::Options{});
    const std::optional<Bot::Choice> move = bot.NextMove();
    ASSERT_TRUE(move);
    EXPECT_EQ(move->slot, 1);
    EXPECT_EQ(std::make_pair(move->row, move->column), std::make_pair(c.row, c.column));
  }
}

TEST(ScenarioBot, BombAndTimerGamesArePlayedToTheirOwnEndsWithTheReasonAsShown) {
  struct Case {
    const char* mode;
    const char* reason;
  };
  for (const Case c : {Case{"bomb", "A bomb went off"}, Case{"timer", "Time is up"}}) {
    SCOPED_TRACE(c.mode);
    Engine::Log::SetEcho(false);
    Driver d{Driver::Options{}};
    Ok(d, "seed 7");
    Ok(d, "pref-set Bomb_playedbefore int 1");
    Ok(d, "pref-set Timer_playedBefore int 1");
    Ok(d, "start");
    Ok(d, "frames 1");
    Ok(d, std::string("play ") + c.mode);
    Ok(d, "wait 1.5");
    GamePlay* play = GamePlay::instance.Get();
    ASSERT_NE(play, nullptr);
    if (std::string(c.mode) == "bomb") {
      // A bomb at one move left on a lone cell: no line through it can be cleared in one move.
      Tessera::Testing::FillCells([](int r, int col) { return r == 4 && col == 4; });
      BlockData* cell = BlockManager::instance->FindBlock(4, 4);
      play->ShowBomb(*cell->block.Get(), 1);
      play->bombPlacingDetails.push_back(BombModedetails{*cell, 1});
    } else {
      play->RestartTimer(3);
    }
    Bot::Options options;
    options.mode = std::string(c.mode) == "bomb" ? GameMode::bomb : GameMode::timer;
    Bot bot(d, options);
    const Bot::GameResult r = bot.PlayGame();
    ASSERT_TRUE(r.ended) << r.reason;
    EXPECT_EQ(r.reason, c.reason);
    EXPECT_EQ(r.ToJson()["reason"], c.reason);
    EXPECT_EQ(Stack(), (Names{"GamePlay", "GameOver"}));
  }
}

TEST(ScenarioBot, TheBinaryPrintsALinePerGameAndASummaryAndRefusesBadOptions) {
  const std::string bin = TESSERA_DRIVER_PATH;
  FILE* pipe = ::popen((bin + " --bot --mode hexa --games 2 --seed 5 --max-moves 40").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::vector<json> lines;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), pipe)) lines.push_back(json::parse(buf.data()));
  EXPECT_EQ(::pclose(pipe), 0);
  ASSERT_EQ(lines.size(), 3u);
  int moves = 0;
  for (int g = 0; g < 2; ++g) {
    const json& game = lines[static_cast<std::size_t>(g)];
    EXPECT_EQ(game["game"], g + 1);
    EXPECT_EQ(game["mode"], "hexa");
    EXPECT_EQ(game["moves"], 40);
    EXPECT_EQ(game["reason"], "cap");
    EXPECT_GE(game["score"].get<int>(), 400);
    EXPECT_GE(game["lines"].get<int>(), 0);
    EXPECT_GT(game["seconds"].get<double>(), 0.0);
    moves += game["moves"].get<int>();
  }
  const json& summary = lines[2];
  EXPECT_EQ(summary["summary"], true);
  EXPECT_EQ(summary["games"], 2);
  EXPECT_EQ(summary["mode"], "hexa");
  EXPECT_EQ(summary["totalMoves"], moves);
  EXPECT_DOUBLE_EQ(summary["meanScore"].get<double>(), (lines[0]["score"].get<double>() + lines[1]["score"].get<double>()) / 2);
  EXPECT_EQ(summary["bestScore"], std::max(lines[0]["score"].get<int>(), lines[1]["score"].get<int>()));

  for (const std::string bad : {"--bot --mode nine", "--bot --games 0", "--bot --seed -1", "--bot --max-moves x",
                                "--mode classic", "--bot --script run.txt", "--bot --games"}) {
    SCOPED_TRACE(bad);
    const int status = std::system((bin + " " + bad + " >/dev/null 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
  }
}
