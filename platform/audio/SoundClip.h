#pragma once
// A sound ready for the mixer: mono samples at the mixer's rate, by name.
#include <cstddef>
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
  // The samples hold this many takes of the sound, of equal length, one after the other: each
  // one-shot plays one of them, never the one the previous play of the clip took. Music (which
  // loops) always plays the whole of the samples.
  int takes = 1;

  int Takes() const { return TakesOf(samples.size(), takes); }
  std::size_t TakeLength() const { return samples.size() / static_cast<std::size_t>(Takes()); }
  // One take's length in seconds.
  float Length() const { return TakeSeconds(samples.size(), takes); }

  // The same for a clip of `count` samples in `takes` takes, before its samples are made.
  static int TakesOf(std::size_t count, int takes) {
    return takes > 1 && count >= static_cast<std::size_t>(takes) ? takes : 1;
  }
  static float TakeSeconds(std::size_t count, int takes) {
    const std::size_t take = count / static_cast<std::size_t>(TakesOf(count, takes));
    return static_cast<float>(take) / static_cast<float>(kSampleRate);
  }
};

}  // namespace Platform::Audio
