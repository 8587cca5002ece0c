#pragma once
// A sound ready for the mixer: mono samples at the mixer's rate, by name.
#include <string>
#include <vector>

namespace Platform::Audio {

struct SoundClip {
  static constexpr int kSampleRate = 48000;

  std::string name;
  std::vector<float> samples;  // mono, kSampleRate a second
  // Each one-shot plays at a rate drawn from 1 ± pitchJitter, so a sound heard many times in a
  // row does not machine-gun; 0 plays it exactly as written.
  float pitchJitter = 0;

  float Length() const { return static_cast<float>(samples.size()) / static_cast<float>(kSampleRate); }
};

}  // namespace Platform::Audio
