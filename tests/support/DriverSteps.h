#pragma once
// Steps of the scenario tests through the in-process driver: a command that must be accepted,
// and the parts of a dump the flows read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/driver/Driver.h"

namespace Tessera::Testing {

using Names = std::vector<std::string>;

// Runs a command the driver must accept; its answer.
inline nlohmann::json Ok(Driver& d, const std::string& cmd) {
  nlohmann::json answer = d.Run(cmd);
  EXPECT_TRUE(answer["ok"].get<bool>()) << cmd << " -> " << answer.dump();
  return answer;
}

// A classic game open and started, seeded, its introduction passed by, without house ads (no card
// over a game-over screen).
inline void OpenClassicPlay(Driver& d) {
  Ok(d, "seed 7");
  Ok(d, "ads fill off");
  Ok(d, "pref-set Classic_playedBefore int 1");
  Ok(d, "start");
  Ok(d, "wait 0.5");
  Ok(d, "play classic");
  Ok(d, "wait 1.5");
}

// The window stack of a dump, bottom first.
inline Names Screens(const nlohmann::json& dump) {
  Names names;
  for (const auto& s : dump["screens"]) names.push_back(s["name"].get<std::string>());
  return names;
}

// The clips a dump reports as played since the previous one.
inline Names Clips(const nlohmann::json& dump) {
  Names clips;
  for (const auto& s : dump["sounds"]) clips.push_back(s["clip"].get<std::string>());
  return clips;
}

// Whether a dump's log holds a line containing `fragment`, at `level` ("error", "info", "debug")
// or, with an empty level, at any level.
inline bool Logged(const nlohmann::json& dump, const std::string& fragment, const std::string& level = "") {
  for (const auto& line : dump["log"])
    if ((level.empty() || line["level"] == level) && line["text"].get<std::string>().find(fragment) != std::string::npos)
      return true;
  return false;
}

// Whether the game's clock is held for `reason` ("adCard", "noFocus"...) in a dump.
inline bool Holds(const nlohmann::json& dump, const char* reason) {
  for (const auto& r : dump["timer"]["pauseReasons"])
    if (r == reason) return true;
  return false;
}

// Steps until the game-over screen is on top of the stack; the dump of the frame it appeared in,
// or an empty object (and a failure) when it never comes.
inline nlohmann::json WaitForGameOverScreen(Driver& d) {
  for (int i = 0; i < 400; ++i) {
    nlohmann::json dump = Ok(d, "dump");
    const Names screens = Screens(dump);
    if (!screens.empty() && screens.back() == "GameOver") return dump;
    Ok(d, "frames 1");
  }
  ADD_FAILURE() << "no game-over screen";
  return nlohmann::json::object();
}

}  // namespace Tessera::Testing
