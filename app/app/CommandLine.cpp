/*
 * Registers options on one CLI11 app and turns the result of parsing into an exit status. Add
 * calls that take a target keep a reference to the caller's variable, which is filled during
 * Parse, so it must outlive that call. A reader that rejects its text throws a ValidationError,
 * and Parse reports it like CLI11's own errors.
 */
#include "app/app/CommandLine.h"

#include <iostream>
#include <memory>
#include <utility>

namespace Tessera::CommandLine {
namespace {
// Each option's line in --help shows what it takes ("--seed N"); what goes with what is said in
// the descriptions and, when broken, in the error.
class HelpFormatter : public CLI::Formatter {
public:
  std::string make_option_opts(const CLI::Option* opt) const override {
    // Flags have type size 0 and get no suffix.
    return opt->get_type_size() != 0 && !opt->get_type_name().empty() ? " " + opt->get_type_name() : std::string();
  }
};
}  // namespace

// app_ is built from program_, not from the parameter, which has been moved from by then.
Parser::Parser(std::string program, const std::string& description, const std::string& version)
    : program_(std::move(program)), app_(description, program_) {
  app_.set_version_flag("--version", program_ + " " + version, "Print the program's name and version and exit");
  auto formatter = std::make_shared<HelpFormatter>();
  formatter->column_width(22);
  app_.formatter(formatter);
}

CLI::Option* Parser::AddWholeNumber(const std::string& name, std::int64_t& target, std::int64_t lo, std::int64_t hi,
                                    const std::string& help) {
  auto read = [&target, lo, hi, name](const std::string& text) {
    // Decimal digits only, counted without overflow: the value is capped long before int64's end.
    std::int64_t v = 0;
    bool ok = !text.empty() && text.size() <= 19;
    for (char c : text) {
      if (!ok || c < '0' || c > '9') {
        ok = false;
        break;
      }
      v = v * 10 + (c - '0');
    }
    // With lo 0 and hi 10, "12" grows from 1 to 12 and is refused here; target then keeps its
    // earlier value.
    if (!ok || v < lo || v > hi)
      throw CLI::ValidationError(name, "needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                                           ", not \"" + text + "\"");
    target = v;
  };
  // Taken as a string so that read sees the raw text; an integer option would be converted by
  // CLI11's own rules first.
  return app_.add_option_function<std::string>(name, read, help)->type_name("N");
}

CLI::Option* Parser::AddMode(const std::string& name, Zorvik::Plenthor::GameMode& target, const std::string& help) {
  auto read = [&target, name](const std::string& text) {
    if (!Zorvik::Plenthor::ParseGameMode(text, target))
      throw CLI::ValidationError(name, "unknown mode \"" + text + "\"; the modes are classic, plus, bomb, hexa and timer (or 0 to 4)");
  };
  return app_.add_option_function<std::string>(name, read, help)->type_name("MODE");
}

CLI::Option* Parser::AddPath(const std::string& name, std::string& target, const std::string& help) {
  // For CLI11 an empty result means the text passed; anything else is the error message.
  const CLI::Validator notEmpty([](std::string& text) { return text.empty() ? std::string("needs a name, not an empty one") : std::string(); },
                                "", "not empty");
  return app_.add_option(name, target, help)->check(notEmpty);
}

CLI::Option* Parser::AddFlag(const std::string& name, bool& target, const std::string& help) {
  // Without disable_flag_override CLI11 would also accept a value, as in "--stats=false".
  return app_.add_flag(name, target, help)->disable_flag_override();
}

CLI::Option* Parser::AddFlag(const std::string& name, std::function<void()> onGiven, const std::string& help) {
  // onGiven runs inside Parse, not at registration.
  return app_.add_flag_callback(name, std::move(onGiven), help)->disable_flag_override();
}

std::optional<int> Parser::Parse(int argc, const char* const* argv) {
  try {
    // CLI11 signals help and version by exceptions derived from ParseError, so their handlers must
    // precede the general one, or both would end with kBadOption.
    app_.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app_.help();
    return 0;
  } catch (const CLI::CallForVersion& e) {
    std::cout << e.what() << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << program_ << ": " << e.what() << "\n" << program_ << ": '" << program_ << " --help' lists the options\n";
    return kBadOption;
  }
  return std::nullopt;
}

}  // namespace Tessera::CommandLine
