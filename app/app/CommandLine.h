#pragma once
// The command line of every program, through one parser (CLI11): options are written "--x y" or
// "--x=y", --help and --version answer on standard output, and a bad option is one clear message
// on standard error with exit status 2.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/gameplay/GameMode.h"

namespace Tessera::CommandLine {

constexpr int kBadOption = 2;

// A program's parser: its name (in messages and usage), a line saying what it does, --help (-h)
// and --version ("NAME VERSION").
class Parser {
public:
  Parser(std::string program, const std::string& description, const std::string& version);

  CLI::App& App() { return app_; }

  // A whole decimal number from lo to hi (no sign, no hex, no octal: "010" is ten).
  CLI::Option* AddWholeNumber(const std::string& name, std::int64_t& target, std::int64_t lo, std::int64_t hi,
                              const std::string& help);
  // One of the game's modes, by name or number.
  CLI::Option* AddMode(const std::string& name, Zorvik::Plenthor::GameMode& target, const std::string& help);
  // A folder or file name that must not be empty.
  CLI::Option* AddPath(const std::string& name, std::string& target, const std::string& help);

  // A switch: given or not, never "--x=value".
  CLI::Option* AddFlag(const std::string& name, bool& target, const std::string& help);
  CLI::Option* AddFlag(const std::string& name, std::function<void()> onGiven, const std::string& help);

  // Reads argv. Nothing when the program goes on; otherwise the status to end with: 0 after
  // --help or --version, kBadOption after a bad command line (said on stderr with a pointer to --help).
  std::optional<int> Parse(int argc, const char* const* argv);

private:
  std::string program_;
  CLI::App app_;
};

}  // namespace Tessera::CommandLine
