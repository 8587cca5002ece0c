// tessera-driver: the app without a window, on the exact 1/60 s clock, driven one command per line,
// or, with --bot, playing whole games by itself.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/app/CommandLine.h"
#include "app/driver/Bot.h"
#include "app/driver/Driver.h"
#include "engine/data/NumberText.h"
#include "game/content/AssetPath.h"
#if TESSERA_GL_PICTURES
#include "app/driver/GlPictures.h"
#include "app/driver/TextState.h"
#endif

namespace {
// Plays the bot's games and turns the outcome into the exit status: 0 when the summary is ok, 1
// when it is not. The driver is declared before the bot that is built on it, so it is destroyed
// after it.
int RunBot(const Tessera::Driver::Options& options, const Tessera::Bot::Options& botOptions) {
  Tessera::Driver driver(options);
  Tessera::Bot bot(driver, botOptions);
  // Called back per game; endl flushes, so a program reading through a pipe gets the line at once
  // instead of when a buffer fills.
  const auto summary = bot.Run([](const Tessera::Bot::GameResult& game) { std::cout << Tessera::Driver::ToLine(game.ToJson()) << std::endl; });
  std::cout << Tessera::Driver::ToLine(summary.ToJson()) << std::endl;
  // Skipped when no app is running. The answer is dropped, so the summary stays the last line on
  // standard output.
  if (driver.GetApp()) driver.Run("quit");  // in order, so that a store on disk keeps the best scores
  if (!summary.ok) {
    std::cerr << "the bot could not go on: " << bot.Problem() << "\n";
    return 1;
  }
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  Tessera::Driver::Options options;
  std::string script;
  bool bot = false;
  bool userData = false;
  Tessera::Bot::Options botOptions;
  // Wide copies for the parser to fill, starting from the bot's own defaults so that an option
  // left out changes nothing. They are narrowed only after the parser's ranges apply.
  std::int64_t games = botOptions.games, seed = botOptions.seed, maxMoves = botOptions.maxMoves;
  Tessera::CommandLine::Parser parser(
      "tessera-driver",
      "Tessera without a window, on the exact 1/60 s clock: reads one command per line (from FILE or standard\n"
      "input) and answers each with one line of JSON. The command 'help' and docs/driver.md list the commands.",
      TESSERA_VERSION);
  CLI::App& cli = parser.App();
  CLI::Option* scriptOption = parser.AddPath("--script", script, "Read the commands from FILE")->type_name("FILE");
  CLI::Option* dataDir =
      parser.AddPath("--data-dir", options.dataDir, "Keep the store in DIR/tessera.db (default: in memory)")->type_name("DIR");
  parser.AddFlag("--user-data", userData, "Keep the store in the user's data folder, as the game's window does")->excludes(dataDir);
  parser.AddPath("--assets", options.assetsDir,
                 "Read the game's data files from DIR\n(default: $TESSERA_ASSETS, else ../share/tessera beside the program)")
      ->type_name("DIR");
  cli.add_option("--system-lang", options.systemLanguage,
                 "The language the device reports as the system's (default English), read by the first\n"
                 "start: --system-lang French starts as a French desktop does")
      ->type_name("NAME");
  // Runs during the parse and writes straight into options. The count is tested first because
  // size[0] and size[1] are read next. "1080 1920" gives {1080, 1920}; "0 1920" throws before the
  // old size is touched.
  auto readScreen = [&options](const std::vector<std::string>& size) {
    float w = 0, h = 0;
    if (size.size() != 2 || !Engine::NumberText::ParseFloat(size[0], w) || !Engine::NumberText::ParseFloat(size[1], h) ||
        w < 1 || h < 1 || w > 16384 || h > 16384)
      throw CLI::ValidationError("--screen", "needs a width and a height in pixels, from 1 to 16384");
    options.screen = {w, h};
  };
  cli.add_option_function<std::vector<std::string>>("--screen", readScreen, "The screen's size in pixels (default 1080 1920)")
      ->expected(2)
      ->type_name("W H");
  CLI::Option* botFlag = parser.AddFlag("--bot", bot, "Play whole games by itself: one JSON line per game, then a summary");
  botFlag->excludes(scriptOption);
  const std::string botOnly = " (with --bot)";
  parser.AddMode("--mode", botOptions.mode, "The bot's mode: classic, plus, bomb, hexa, timer or 0-4 (default classic)" + botOnly)
      ->needs(botFlag);
  parser.AddWholeNumber("--games", games, 1, 1000000, "How many games the bot plays (default 1)" + botOnly)->needs(botFlag);
  parser.AddWholeNumber("--seed", seed, 0, 2147483647, "The seed of the bot's first game (default 1)" + botOnly)->needs(botFlag);
  parser.AddWholeNumber("--max-moves", maxMoves, 1, 2147483647, "A game given up after N moves (default 20000)" + botOnly)
      ->needs(botFlag);
  parser.AddFlag("--check", botOptions.check,
               "Check the game after every move (document, tray, bombs, score, no error\nline) and stop at the first failure" + botOnly)
      ->needs(botFlag);
  // The test is whether there is a status, not its value, so a status of 0 ends the program here
  // too.
  if (const auto status = parser.Parse(argc, argv)) return *status;
  // The casts lose nothing: the largest value let through, 2147483647, fits a 32-bit int.
  botOptions.games = static_cast<int>(games);
  botOptions.seed = static_cast<std::uint32_t>(seed);
  botOptions.maxMoves = static_cast<int>(maxMoves);
  // Replaces no folder the user gave, since --user-data and --data-dir exclude each other.
  if (userData) options.dataDir = Tessera::UserDataDir();

  // Without its words every screen would be blank buttons: say where we looked, and stop.
  Zorvik::Plenthor::Content::SetAssetsDir(options.assetsDir);
  if (const auto missing = Zorvik::Plenthor::Content::MissingAssetFiles(); !missing.empty()) {
    std::cerr << "tessera-driver: " << Zorvik::Plenthor::Content::MissingAssetsMessage(missing) << "\n";
    return 1;
  }
  // Leaves before the script and the pictures are set up; the asset check above covers both ways
  // of running.
  if (bot) return RunBot(options, botOptions);

  std::ifstream file;
  if (!script.empty()) {
    file.open(script);
    if (!file) {
      std::cerr << "cannot read " << script << "\n";
      // 2 tells an unreadable script from missing assets, which give 1.
      return 2;
    }
  }
  std::istream& in = script.empty() ? std::cin : file;
#if TESSERA_GL_PICTURES
  // getenv gives null for an unset variable, hence the empty text below.
  const char* fonts = std::getenv("TESSERA_FONTS");
  Tessera::GlPictures pictures(fonts ? fonts : "");
  // Only the address is kept, so pictures is declared ahead of the driver and outlives it.
  options.pictures = &pictures;
  options.textState = Tessera::TextState;
#endif
  Tessera::Driver driver(options);
  std::string line;
  // Finished is asked first: after the last command, getline would otherwise wait for one more
  // line at a terminal.
  while (!driver.Finished() && std::getline(in, line)) {
    const auto answer = driver.Run(line);
    // A skipped line prints nothing, so a caller cannot count on one answer per input line.
    if (answer.value("skipped", false)) continue;
    std::cout << Tessera::Driver::ToLine(answer) << std::endl;
  }
  // The end of the input (Ctrl-D) ends a running app as `exit` does: in order, nothing lost.
  driver.End();
  // An error in a command's answer does not change the exit status; callers must read the answers.
  return 0;
}
