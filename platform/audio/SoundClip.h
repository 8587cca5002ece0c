#pragma once
// A sound ready for the mixer: mono samples at the mixer's rate, by name.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Audio {

struct SoundClip {
  static constexpr int kSampleRate = 48000;

  // Samples are kept as 16-bit integers, full scale ±kFullScale (half the memory of floats; the
  // 30 s of music are 2.9 MB instead of 5.8 MB). Levels are made and mixed as floats in -1..1.
  static constexpr float kFullScale = 32767.0f;

  std::string name;
  std::vector<std::int16_t> samples;  // mono, kSampleRate a second
  // Each one-shot plays at a rate drawn from 1 ± pitchJitter, so a sound heard many times in a
  // row does not machine-gun; 0 plays it exactly as written.
  float pitchJitter = 0;
  // The samples hold this many takes of the sound, of equal length, one after the other: each
  // one-shot plays one of them, never the one the previous play of the clip took. Music (which
  // loops) always plays the whole of the samples.
  int takes = 1;

  // Sample i as a level in -1..1.
  float Sample(std::size_t i) const { return static_cast<float>(samples[i]) * (1.0f / kFullScale); }
  // Keeps levels made as floats, each rounded to the nearest step (and held to -1..1; a level
  // that is not a number is silence).
  void SetSamples(const std::vector<float>& levels) {
    samples.resize(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) samples[i] = Quantise(levels[i]);
  }
  static std::int16_t Quantise(float level) {
    if (std::isnan(level)) return 0;
    return static_cast<std::int16_t>(std::lround(std::clamp(level, -1.0f, 1.0f) * kFullScale));
  }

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
