/*
 * Keeps the held reasons as one bit each in a single word, and reports only the moves between no
 * reason and some reason.
 */
#include "game/gameplay/PauseReasons.h"

namespace Zorvik::Plenthor {

namespace {
// Names() walks this list, so a reason left out here would hold the play but never be named.
constexpr PauseReason kAll[] = {PauseReason::QuitConfirmation, PauseReason::SettingsMenu, PauseReason::NoFocus,
                                PauseReason::AppPaused, PauseReason::AdCard};
}

bool PauseReasons::Hold(PauseReason reason) {
  const bool was = Any();
  bits_ |= Bit(reason);
  // With NoFocus held, adding AppPaused takes bits_ from 4 to 12 and returns false.
  return !was;
}

bool PauseReasons::Release(PauseReason reason) {
  const bool was = Any();
  bits_ &= ~Bit(reason);
  return was && !Any();
}

std::vector<std::string> PauseReasons::Names() const {
  std::vector<std::string> names;
  for (PauseReason r : kAll)
    if (Holds(r)) names.emplace_back(Name(r));
  return names;
}

const char* PauseReasons::Name(PauseReason reason) {
  switch (reason) {
    case PauseReason::QuitConfirmation: return "quitConfirmation";
    case PauseReason::SettingsMenu: return "settingsMenu";
    case PauseReason::NoFocus: return "noFocus";
    case PauseReason::AppPaused: return "appPaused";
    case PauseReason::AdCard: return "adCard";
  }
  return "unknown";
}

}  // namespace Zorvik::Plenthor
