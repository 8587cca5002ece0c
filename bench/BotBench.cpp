// Whole games played by the bot, per mode: each iteration starts a fresh app in the driver (in-
// memory store), goes in from the main screen through the mode's button and plays one game to its
// game-over screen (or the bot's cap) through the real pointer path. Iteration i plays with seed
// i + 1, so the figures average over different games. See docs/performance.md.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "app/driver/Bot.h"
#include "app/driver/Driver.h"
#include "engine/core/Log.h"
#include "game/gameplay/GameMode.h"

namespace {

void BM_BotGame(benchmark::State& state) {
  Engine::Log::SetEcho(false);
  const auto mode = static_cast<Zorvik::Plenthor::GameMode>(state.range(0));
  double simulated = 0, moves = 0, score = 0, capped = 0;
  std::uint32_t seed = 1;
  for (auto _ : state) {
    Tessera::Driver driver{Tessera::Driver::Options{}};
    Tessera::Bot::Options options;
    options.mode = mode;
    options.seed = seed++;
    Tessera::Bot bot(driver, options);
    const Tessera::Bot::GameResult result = bot.PlayGame();
    if (!result.ended && result.reason != "cap") {
      state.SkipWithError(("the bot could not finish a game: " + result.reason).c_str());
      break;
    }
    simulated += result.seconds;
    moves += result.moves;
    score += result.score;
    capped += result.ended ? 0 : 1;
  }
  using benchmark::Counter;
  state.counters["games_per_cpu_s"] = Counter(static_cast<double>(state.iterations()), Counter::kIsRate);
  state.counters["sim_s_per_game"] = Counter(simulated, Counter::kAvgIterations);
  state.counters["sim_s_per_cpu_s"] = Counter(simulated, Counter::kIsRate);
  state.counters["moves_per_game"] = Counter(moves, Counter::kAvgIterations);
  state.counters["moves_per_cpu_s"] = Counter(moves, Counter::kIsRate);
  state.counters["score_per_game"] = Counter(score, Counter::kAvgIterations);
  state.counters["capped"] = Counter(capped);
  state.SetLabel(Zorvik::Plenthor::ModeName(mode));
}
BENCHMARK(BM_BotGame)->DenseRange(0, 4)->Iterations(4)->Unit(benchmark::kSecond);

}  // namespace
