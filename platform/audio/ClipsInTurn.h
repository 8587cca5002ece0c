#pragma once
// The clips made on the game thread a little at a time, for a device without threads to make them
// on (the page): Register gives the sources every clip's length at once; MakeNext, once a frame
// after the first one has been shown, makes the next quick clip whole, or goes on with the slow
// one (the music) for a slice of the frame, and hands each clip to the mixer through EarlySounds,
// which starts what was asked for before it was there. No frame is held for a whole slow clip.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/EarlySounds.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"

namespace Platform::Audio {

class ClipsInTurn {
public:
  // The slow clip is made in steps of this much work (Synth::Making's units: well under a
  // millisecond in the page).
  static constexpr std::size_t kStep = std::size_t{1} << 15;

  ClipsInTurn(Mixer& mixer, EarlySounds& early) : mixer_(mixer), early_(early) {}

  // Registers every clip's length and expects every clip. Once; later calls do nothing.
  void Register();
  // One frame's share at `now` (the game clock, unscaled): the next quick clip, whole; else steps
  // of the slow one for as long as `more` says yes, asked after each step (one step at least).
  // False when nothing was left to make.
  bool MakeNext(double now, const std::function<bool()>& more);
  bool Left() const { return !toMake_.empty(); }
  // The frames that worked on a slow clip, all told.
  int Slices() const { return slices_; }

private:
  Mixer& mixer_;
  EarlySounds& early_;
  bool registered_ = false;
  std::vector<std::string> toMake_;  // the quick clips first, in the order of Synth::ClipNames
  std::unique_ptr<Synth::Making> making_;  // the slow clip under way
  int slices_ = 0;
};

}  // namespace Platform::Audio
