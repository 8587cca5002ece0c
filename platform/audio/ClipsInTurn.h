#pragma once
// The clips made one at a time on the game thread, for a device without threads to make them on
// (the page): Register gives the sources every clip's length at once; MakeNext, once a frame
// after the first one has been shown, makes the next clip, quick ones first, and hands it to the
// mixer through EarlySounds, which starts what was asked for before it was there.
#include <string>
#include <vector>

#include "platform/audio/EarlySounds.h"
#include "platform/audio/Mixer.h"

namespace Platform::Audio {

class ClipsInTurn {
public:
  ClipsInTurn(Mixer& mixer, EarlySounds& early) : mixer_(mixer), early_(early) {}

  // Registers every clip's length and expects every clip. Once; later calls do nothing.
  void Register();
  // Makes the next clip at `now` (the game clock, unscaled); a slow one (Synth::TakesLong) only
  // when `idle`, a frame with time to spare. False when none was made.
  bool MakeNext(bool idle, double now);
  bool Left() const { return !toMake_.empty(); }

private:
  Mixer& mixer_;
  EarlySounds& early_;
  bool registered_ = false;
  std::vector<std::string> toMake_;  // the quick clips first, in the order of Synth::ClipNames
};

}  // namespace Platform::Audio
