// The reasons that hold the play: the play is held from the first reason to the end of the last,
// each reason counting once however often it is held.
#include <gtest/gtest.h>

#include "game/gameplay/PauseReasons.h"

namespace Zorvik::Plenthor {
namespace {

TEST(PauseReasons, OnlyTheFirstBeginningAndTheLastEndChangeThePlay) {
  PauseReasons reasons;
  EXPECT_FALSE(reasons.Any());
  EXPECT_TRUE(reasons.Hold(PauseReason::NoFocus));            // the play stops
  EXPECT_FALSE(reasons.Hold(PauseReason::QuitConfirmation));  // already stopped
  EXPECT_FALSE(reasons.Hold(PauseReason::NoFocus));           // held twice is held once
  EXPECT_EQ(reasons.Names(), (std::vector<std::string>{"quitConfirmation", "noFocus"}));
  EXPECT_FALSE(reasons.Release(PauseReason::NoFocus));        // the dialog still holds it
  EXPECT_FALSE(reasons.Release(PauseReason::AdCard));         // never held: nothing changes
  EXPECT_TRUE(reasons.Holds(PauseReason::QuitConfirmation));
  EXPECT_TRUE(reasons.Release(PauseReason::QuitConfirmation));  // the play runs again
  EXPECT_FALSE(reasons.Any());
  EXPECT_FALSE(reasons.Release(PauseReason::QuitConfirmation));
}

TEST(PauseReasons, EveryReasonHasItsOwnName) {
  PauseReasons all;
  for (PauseReason r : {PauseReason::QuitConfirmation, PauseReason::SettingsMenu, PauseReason::NoFocus,
                        PauseReason::AppPaused, PauseReason::AdCard})
    all.Set(r, true);
  EXPECT_EQ(all.Names(),
            (std::vector<std::string>{"quitConfirmation", "settingsMenu", "noFocus", "appPaused", "adCard"}));
}

}  // namespace
}  // namespace Zorvik::Plenthor
