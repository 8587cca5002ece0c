#pragma once
// The dump's "text": how the programs that draw text lay it out, for the driver's Options
// (textState). Only programs that link the GLES renderer include this.
#include <nlohmann/json.hpp>

#include "platform/gles/ThaiWords.h"

namespace Tessera {

inline nlohmann::json TextState() {
  using Platform::Gles::ThaiWords;
  const char* state = "unread";
  switch (ThaiWords::Status()) {
    case ThaiWords::State::Unread: state = "unread"; break;
    case ThaiWords::State::Read: state = "read"; break;
    case ThaiWords::State::Failed: state = "failed"; break;
    case ThaiWords::State::Waiting: state = "waiting"; break;
  }
  return {{"thaiWords",
           {{"state", state},
            {"dictionary", ThaiWords::Dictionary().empty() ? nlohmann::json(nullptr) : nlohmann::json(ThaiWords::Dictionary())},
            {"problem", ThaiWords::Problem().empty() ? nlohmann::json(nullptr) : nlohmann::json(ThaiWords::Problem())}}}};
}

}  // namespace Tessera
