// tessera-driver: the app without a window, on the exact 1/60 s clock, driven one command per line.
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "app/driver/Driver.h"
#include "engine/data/NumberText.h"

namespace {
void Usage(std::ostream& out) {
  out << "usage: tessera-driver [--script FILE] [--data-dir DIR] [--screen W H] [--assets DIR]\n"
         "Reads one command per line (from FILE or standard input) and answers each with one line of JSON.\n"
         "Commands are listed by the command 'help' and in docs/driver.md.\n";
}
}  // namespace

int main(int argc, char** argv) {
  Tessera::Driver::Options options;
  std::string script;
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
    } else if (a == "--assets") {
      options.assetsDir = next("a folder");
    } else if (a == "--screen") {
      float w = 0, h = 0;
      if (!Engine::NumberText::ParseFloat(next("a width"), w) || !Engine::NumberText::ParseFloat(next("a height"), h) || w < 1 || h < 1) {
        std::cerr << "--screen needs a width and a height in pixels\n";
        return 2;
      }
      options.screen = {w, h};
    } else if (a == "--help" || a == "-h") {
      Usage(std::cout);
      return 0;
    } else {
      std::cerr << "unknown option " << a << "\n";
      Usage(std::cerr);
      return 2;
    }
  }

  std::ifstream file;
  if (!script.empty()) {
    file.open(script);
    if (!file) {
      std::cerr << "cannot read " << script << "\n";
      return 2;
    }
  }
  std::istream& in = script.empty() ? std::cin : file;
  Tessera::Driver driver(options);
  std::string line;
  while (!driver.Finished() && std::getline(in, line)) {
    const auto answer = driver.Run(line);
    if (answer.value("skipped", false)) continue;
    std::cout << answer.dump() << std::endl;
  }
  return 0;
}
