#pragma once
// Why the play stands still. Each reason is held from the moment it begins until it ends, by
// whatever path ends it; the play runs again only once no reason holds. Holding a reason twice is
// holding it once: each names one thing (a dialog, a menu, the focus), not a count of calls.
#include <string>
#include <vector>

namespace Zorvik::Plenthor {

enum class PauseReason : unsigned {
  QuitConfirmation,  // the dialog asking whether to give the game up
  SettingsMenu,      // the in-game settings menu
  NoFocus,           // the app has lost the focus
  AppPaused,         // the app is in the background (a minimised window)
  AdCard,            // an advertisement covers the screen
};

class PauseReasons {
public:
  // Whether the play's paused state changed (the first reason began, or the last one ended).
  bool Hold(PauseReason reason);
  bool Release(PauseReason reason);
  bool Set(PauseReason reason, bool held) { return held ? Hold(reason) : Release(reason); }

  bool Holds(PauseReason reason) const { return (bits_ & Bit(reason)) != 0; }
  bool Any() const { return bits_ != 0; }
  // The names of the reasons that hold, in the order of the enumeration.
  std::vector<std::string> Names() const;

  static const char* Name(PauseReason reason);

private:
  static unsigned Bit(PauseReason reason) { return 1u << static_cast<unsigned>(reason); }
  unsigned bits_ = 0;
};

}  // namespace Zorvik::Plenthor
