// The driver's command line: the input is a script, one command per line, run in-process over an
// in-memory store. Long waits are shortened so that an input stays quick to run.
//
// Promises: nothing crashes and nothing a script sends ends the driver but `exit`; every answer
// is one line of valid JSON.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/driver/Driver.h"
#include "engine/data/NumberText.h"
#include "fuzz/FuzzCheck.h"

namespace {

constexpr int kMaxLines = 64;
constexpr float kMaxWait = 2;    // seconds
constexpr int kMaxFrames = 120;

// The line as given, unless it would step the game for long.
std::string Bounded(const std::string& line) {
  std::istringstream in(line);
  std::string cmd, arg, extra;
  in >> cmd >> arg;
  if (in >> extra) return line;  // refused for its arguments anyway
  if (cmd == "wait") {
    float s = 0;
    if (Engine::NumberText::ParseFloat(arg, s) && s > kMaxWait) return "wait 2";
  } else if (cmd == "frames") {
    int n = 0;
    if (Engine::NumberText::ParseInt(arg, n) && n > kMaxFrames) return "frames 120";
  }
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Tessera::Fuzz::Quiet();
  std::istringstream script(Tessera::Fuzz::Text(data, size));
  Tessera::Driver d(Tessera::Driver::Options{});
  std::string line;
  for (int n = 0; n < kMaxLines && !d.Finished() && std::getline(script, line); ++n) {
    const std::string answer = d.Execute(Bounded(line));
    Tessera::Fuzz::Check(answer.find('\n') == std::string::npos, "an answer is one line");
    Tessera::Fuzz::Check(nlohmann::json::accept(answer), "an answer is valid JSON: " + answer.substr(0, 200));
    const auto parsed = nlohmann::json::parse(answer);
    Tessera::Fuzz::Check(parsed.is_object() && parsed.contains("ok"), "an answer says whether it was ok");
  }
  return 0;
}
