#pragma once
// A clip's samples as float levels in -1..1, for tests that look at the sound itself.
#include <vector>

#include "platform/audio/SoundClip.h"

namespace Platform::Audio {

inline std::vector<float> LevelsOf(const SoundClip& clip) {
  std::vector<float> levels(clip.samples.size());
  for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = clip.Sample(i);
  return levels;
}

}  // namespace Platform::Audio
