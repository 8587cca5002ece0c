#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/media/AudioClipLibrary.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"

namespace Platform::Audio {
using namespace Engine;
namespace {

float Peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

TEST(AudioSynth, EveryClipIsShortSoftAndStartsAndEndsOnSilence) {
  struct Case {
    const char* name;
    float minSeconds, maxSeconds;
    float minPeak, maxPeak;
  };
  const Case cases[] = {
      {"place", 0.06f, 0.1f, 0.2f, 0.5f},   {"single", 0.3f, 0.4f, 0.1f, 0.5f},  {"double", 0.38f, 0.46f, 0.1f, 0.5f},
      {"multi", 0.44f, 0.52f, 0.1f, 0.5f},  {"blast", 0.035f, 0.045f, 0.1f, 0.4f}, {"gameover", 1.0f, 2.0f, 0.1f, 0.5f},
      {"click", 0.008f, 0.012f, 0.05f, 0.3f}, {"music", 29.5f, 30.5f, 0.1f, 0.35f},
  };
  ASSERT_EQ(std::size(cases), Synth::ClipNames().size());
  const Synth synth;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto clip = synth.Make(c.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, c.name);
    EXPECT_GE(clip->Length(), c.minSeconds);
    EXPECT_LE(clip->Length(), c.maxSeconds);
    for (float v : clip->samples) ASSERT_TRUE(std::isfinite(v));
    const float peak = Peak(clip->samples);
    EXPECT_GE(peak, c.minPeak);
    EXPECT_LE(peak, c.maxPeak);
    // The music is a loop (its seam is checked below); every other clip begins and ends silent.
    if (std::string(c.name) != "music") {
      EXPECT_LT(std::fabs(clip->samples.front()), 0.01f);
      EXPECT_LT(std::fabs(clip->samples.back()), 0.01f);
    }
  }
}

// The share of a clip's energy between two frequencies, from its discrete Fourier transform.
double EnergyShare(const std::vector<float>& s, double loHz, double hiHz) {
  const std::size_t n = s.size();
  double inBand = 0, total = 0;
  for (std::size_t k = 1; k < n / 2; ++k) {
    const double hz = static_cast<double>(k) * SoundClip::kSampleRate / static_cast<double>(n);
    double re = 0, im = 0;
    const double w = 6.283185307179586 * static_cast<double>(k) / static_cast<double>(n);
    for (std::size_t i = 0; i < n; ++i) {
      re += s[i] * std::cos(w * static_cast<double>(i));
      im -= s[i] * std::sin(w * static_cast<double>(i));
    }
    const double e = re * re + im * im;
    total += e;
    if (hz >= loHz && hz < hiHz) inBand += e;
  }
  return total > 0 ? inBand / total : 0;
}

TEST(AudioSynth, ThePlaceSoundIsATockASmallSpeakerCarries) {
  const auto place = Synth().Make("place");
  ASSERT_NE(place, nullptr);
  // Its knock (the first 5 ms) is mostly below 8 kHz, and the whole sound mostly in the band
  // a phone's speaker plays.
  const std::vector<float> knock(place->samples.begin(), place->samples.begin() + 240);
  EXPECT_LT(EnergyShare(knock, 8000, 24000), 0.2);
  EXPECT_LT(EnergyShare(place->samples, 8000, 24000), 0.02);
  EXPECT_GT(EnergyShare(place->samples, 300, 5000), 0.5);
}

TEST(AudioSynth, TheMusicLoopsWithoutASeam) {
  const auto music = Synth().Make("music");
  ASSERT_NE(music, nullptr);
  const std::vector<float>& s = music->samples;
  // The exact length of ten bars at 80 bpm, so the beat carries on across the loop.
  EXPECT_EQ(s.size(), 30u * 48000u);
  float largestStep = 0;
  for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
  const float seam = std::fabs(s.front() - s.back());
  EXPECT_LE(seam, largestStep);
  EXPECT_LT(seam, 0.02f);
  // The slope continues too: the second difference across the seam is as small as anywhere.
  const float bend = std::fabs(s[0] - 2 * s[s.size() - 1] + s[s.size() - 2]);
  EXPECT_LT(bend, 0.01f);
}

TEST(AudioSynth, TheSameSeedGivesTheSameSamples) {
  for (const std::string& name : Synth::ClipNames()) {
    EXPECT_EQ(Synth(7).Make(name)->samples, Synth(7).Make(name)->samples) << name;
  }
  EXPECT_NE(Synth(7).Make("blast")->samples, Synth(8).Make("blast")->samples);
  EXPECT_EQ(Synth().Make("no-such-sound"), nullptr);
}

TEST(AudioSynth, InstallHandsEveryClipToTheMixerAndRegistersItsLength) {
  AudioClipLibrary::Clear();
  Mixer mixer;
  Synth().InstallAll(mixer);
  for (const std::string& name : Synth::ClipNames()) {
    ASSERT_TRUE(mixer.HasClip(name)) << name;
    EXPECT_FLOAT_EQ(AudioClipLibrary::LengthOf(name), mixer.FindClip(name)->Length()) << name;
  }
  EXPECT_GT(AudioClipLibrary::LengthOf("music"), 29.0f);
  AudioClipLibrary::Clear();
}

}  // namespace
}  // namespace Platform::Audio
