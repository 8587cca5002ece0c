// tessera-driver: the app without a window, on the exact 1/60 s clock, driven one command per line,
// or, with --bot, playing whole games by itself.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "app/driver/Bot.h"
#include "app/driver/Driver.h"
#include "engine/data/NumberText.h"
#include "game/content/AssetPath.h"
#include "game/gameplay/GameMode.h"
#if TESSERA_GL_PICTURES
#include "app/driver/GlPictures.h"
#endif

namespace {
void Usage(std::ostream& out) {
  out << "usage: tessera-driver [--script FILE] [--data-dir DIR | --user-data] [--screen W H] [--assets DIR] [--system-lang NAME]\n"
         "       tessera-driver --version\n"
         "       tessera-driver --bot [--mode MODE] [--games N] [--seed S] [--max-moves N] [--check] [--data-dir DIR] ...\n"
         "Reads one command per line (from FILE or standard input) and answers each with one line of JSON.\n"
         "Commands are listed by the command 'help' and in docs/driver.md.\n"
         "The store lives in memory unless --data-dir DIR (DIR/tessera.db) or --user-data (the user's\n"
         "data folder, as the desktop window keeps it) is given.\n"
         "--system-lang NAME is the language the device reports as the system's (default English), read by\n"
         "the first start: --system-lang French starts as a French desktop does.\n"
         "--bot plays N games of MODE (classic, plus, bomb, hexa, timer or 0-4; default classic, 1 game,\n"
         "seed 1) by itself and prints one JSON line per game and a summary line; --check checks the game\n"
         "after every move (document, tray, bombs, score, no error line) and stops at the first failure.\n";
}

// A whole number in [lo, hi], or exit code 2.
int WholeNumber(const std::string& option, const std::string& text, int lo, int hi) {
  int v = 0;
  if (!Engine::NumberText::ParseInt(text, v) || v < lo || v > hi) {
    std::cerr << option << " needs a whole number from " << lo << " to " << hi << "\n";
    std::exit(2);
  }
  return v;
}

int RunBot(const Tessera::Driver::Options& options, const Tessera::Bot::Options& botOptions) {
  Tessera::Driver driver(options);
  Tessera::Bot bot(driver, botOptions);
  const auto summary = bot.Run([](const Tessera::Bot::GameResult& game) { std::cout << Tessera::Driver::ToLine(game.ToJson()) << std::endl; });
  std::cout << Tessera::Driver::ToLine(summary.ToJson()) << std::endl;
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
  bool botOption = false;  // an option that only the bot takes
  Tessera::Bot::Options botOptions;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&](const char* what) -> std::string {
      if (i + 1 >= argc) {
        std::cerr << a << " needs " << what << "\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--script") {
      script = next("a file");
    } else if (a == "--data-dir") {
      options.dataDir = next("a folder");
    } else if (a == "--user-data") {
      options.dataDir = Tessera::UserDataDir();
    } else if (a == "--assets") {
      options.assetsDir = next("a folder");
    } else if (a == "--system-lang") {
      options.systemLanguage = next("a language name");
    } else if (a == "--screen") {
      float w = 0, h = 0;
      if (!Engine::NumberText::ParseFloat(next("a width"), w) || !Engine::NumberText::ParseFloat(next("a height"), h) || w < 1 || h < 1) {
        std::cerr << "--screen needs a width and a height in pixels\n";
        return 2;
      }
      options.screen = {w, h};
    } else if (a == "--bot") {
      bot = true;
    } else if (a == "--mode") {
      const std::string mode = next("a mode");
      if (!Zorvik::Plenthor::ParseGameMode(mode, botOptions.mode)) {
        std::cerr << "unknown mode " << mode << " (classic, plus, bomb, hexa, timer or 0-4)\n";
        return 2;
      }
      botOption = true;
    } else if (a == "--games") {
      botOptions.games = WholeNumber(a, next("a number"), 1, 1000000);
      botOption = true;
    } else if (a == "--seed") {
      botOptions.seed = static_cast<std::uint32_t>(WholeNumber(a, next("a number"), 0, 2147483647));
      botOption = true;
    } else if (a == "--max-moves") {
      botOptions.maxMoves = WholeNumber(a, next("a number"), 1, 2147483647);
      botOption = true;
    } else if (a == "--check") {
      botOptions.check = true;
      botOption = true;
    } else if (a == "--help" || a == "-h") {
      Usage(std::cout);
      return 0;
    } else if (a == "--version") {
      std::cout << "tessera-driver " TESSERA_VERSION "\n";
      return 0;
    } else {
      std::cerr << "unknown option " << a << "\n";
      Usage(std::cerr);
      return 2;
    }
  }

  if (botOption && !bot) {
    std::cerr << "--mode, --games, --seed, --max-moves and --check go with --bot\n";
    return 2;
  }
  if (bot && !script.empty()) {
    std::cerr << "--bot plays by itself and takes no --script\n";
    return 2;
  }
  // Without its words every screen would be blank buttons: say where we looked, and stop.
  Zorvik::Plenthor::Content::SetAssetsDir(options.assetsDir);
  if (const auto missing = Zorvik::Plenthor::Content::MissingAssetFiles(); !missing.empty()) {
    std::cerr << "tessera-driver: " << Zorvik::Plenthor::Content::MissingAssetsMessage(missing) << "\n";
    return 1;
  }
  if (bot) return RunBot(options, botOptions);

  std::ifstream file;
  if (!script.empty()) {
    file.open(script);
    if (!file) {
      std::cerr << "cannot read " << script << "\n";
      return 2;
    }
  }
  std::istream& in = script.empty() ? std::cin : file;
#if TESSERA_GL_PICTURES
  const char* fonts = std::getenv("TESSERA_FONTS");
  Tessera::GlPictures pictures(fonts ? fonts : "");
  options.pictures = &pictures;
#endif
  Tessera::Driver driver(options);
  std::string line;
  while (!driver.Finished() && std::getline(in, line)) {
    const auto answer = driver.Run(line);
    if (answer.value("skipped", false)) continue;
    std::cout << Tessera::Driver::ToLine(answer) << std::endl;
  }
  // The end of the input (Ctrl-D) ends a running app as `exit` does: in order, nothing lost.
  driver.End();
  return 0;
}
