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

}  // namespace Tessera::Testing
