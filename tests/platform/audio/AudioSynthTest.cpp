#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "engine/media/AudioClipLibrary.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"
#include "tests/support/ClipLevels.h"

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
    const std::vector<float> levels = LevelsOf(*clip);
    const float peak = Peak(levels);
    EXPECT_GE(peak, c.minPeak);
    EXPECT_LE(peak, c.maxPeak);
    // The music is a loop (its seam is checked below); every other clip begins and ends silent.
    if (std::string(c.name) != "music") {
      EXPECT_LT(std::fabs(levels.front()), 0.01f);
      EXPECT_LT(std::fabs(levels.back()), 0.01f);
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
  const std::vector<float> levels = LevelsOf(*place);
  const std::vector<float> knock(levels.begin(), levels.begin() + 240);
  EXPECT_LT(EnergyShare(knock, 8000, 24000), 0.2);
  EXPECT_LT(EnergyShare(levels, 8000, 24000), 0.02);
  EXPECT_GT(EnergyShare(levels, 300, 5000), 0.5);
}

// Each take of the blast is a puff in a narrow band (most of its energy within a quarter of its
// centre), and the takes are different puffs at different pitches, so a row of them does not
// machine-gun.
TEST(AudioSynth, TheBlastIsSeveralNarrowPuffsAtDifferentPitches) {
  const auto blast = Synth().Make("blast");
  ASSERT_NE(blast, nullptr);
  ASSERT_GE(blast->Takes(), 4);
  std::vector<double> centres;
  std::vector<std::vector<float>> takes;
  const std::vector<float> levels = LevelsOf(*blast);
  for (int t = 0; t < blast->Takes(); ++t) {
    SCOPED_TRACE(t);
    const auto first = levels.begin() + static_cast<std::ptrdiff_t>(blast->TakeLength()) * t;
    const std::vector<float> take(first, first + static_cast<std::ptrdiff_t>(blast->TakeLength()));
    EXPECT_LT(std::fabs(take.front()), 0.01f);
    EXPECT_LT(std::fabs(take.back()), 0.01f);
    EXPECT_GT(Peak(take), 0.1f);
    // Its spectrum once; the centre is the frequency with half the energy below it.
    const std::size_t n = take.size();
    std::vector<double> power(n / 2, 0.0);
    for (std::size_t k = 1; k < n / 2; ++k) {
      double re = 0, im = 0;
      const double w = 6.283185307179586 * static_cast<double>(k) / static_cast<double>(n);
      for (std::size_t i = 0; i < n; ++i) {
        re += take[i] * std::cos(w * static_cast<double>(i));
        im -= take[i] * std::sin(w * static_cast<double>(i));
      }
      power[k] = re * re + im * im;
    }
    const double binHz = static_cast<double>(SoundClip::kSampleRate) / static_cast<double>(n);
    double total = 0;
    for (double p : power) total += p;
    double below = 0, centre = 0;
    for (std::size_t k = 0; k < power.size() && below < total / 2; ++k) below += power[k], centre = static_cast<double>(k) * binHz;
    double near = 0;
    for (std::size_t k = 0; k < power.size(); ++k)
      if (std::fabs(static_cast<double>(k) * binHz / centre - 1) <= 0.25) near += power[k];
    EXPECT_GT(near / total, 0.55) << centre;
    centres.push_back(centre);
    takes.push_back(take);
  }
  // Different sounds, not copies: no two takes alike, and their pitches spread over a fourth.
  for (std::size_t a = 0; a < takes.size(); ++a)
    for (std::size_t b = a + 1; b < takes.size(); ++b) {
      double ab = 0, aa = 0, bb = 0;
      for (std::size_t i = 0; i < takes[a].size(); ++i)
        ab += takes[a][i] * takes[b][i], aa += takes[a][i] * takes[a][i], bb += takes[b][i] * takes[b][i];
      EXPECT_LT(std::fabs(ab) / std::sqrt(aa * bb), 0.5) << a << " and " << b;
    }
  EXPECT_GT(*std::max_element(centres.begin(), centres.end()) / *std::min_element(centres.begin(), centres.end()), 1.3);
}

TEST(AudioSynth, TheMusicLoopsWithoutASeam) {
  const auto music = Synth().Make("music");
  ASSERT_NE(music, nullptr);
  const std::vector<float> s = LevelsOf(*music);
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

// A biquad of the usual cookbook forms, run over a whole signal.
std::vector<double> Filter(const std::vector<float>& s, double hz, double q, bool bandPass) {
  const double w = 6.283185307179586 * hz / SoundClip::kSampleRate, alpha = std::sin(w) / (2 * q), cw = std::cos(w);
  const double a0 = 1 + alpha, a1 = -2 * cw / a0, a2 = (1 - alpha) / a0;
  const double b0 = (bandPass ? alpha : (1 - cw) / 2) / a0, b1 = bandPass ? 0 : (1 - cw) / a0,
               b2 = (bandPass ? -alpha : (1 - cw) / 2) / a0;
  std::vector<double> out(s.size());
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double x = s[i], y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    out[i] = y;
  }
  return out;
}

double Energy(const std::vector<double>& s) {
  double e = 0;
  for (double v : s) e += v * v;
  return e;
}

TEST(AudioSynth, TheMusicKeepsOffTheLowEndAndItsMelodyNeverFallsSilentForLong) {
  const auto music = Synth().Make("music");
  ASSERT_NE(music, nullptr);
  const std::vector<float> s = LevelsOf(*music);
  // Below 100 Hz, where a phone's speaker gives nothing back: twice through a Butterworth low-pass.
  const std::vector<double> all(s.begin(), s.end());
  std::vector<float> once(s.size());
  const std::vector<double> low1 = Filter(s, 100, 0.7071, false);
  std::copy(low1.begin(), low1.end(), once.begin());
  const double lowShare = Energy(Filter(once, 100, 0.7071, false)) / Energy(all);
  EXPECT_LT(lowShare, 0.08);

  // The melody's plucks, found as sudden rises of its band (C5 to E6) in windows of 10 ms: the
  // pads swell over a second and the bass lies below it. No two plucks more than 1.5 s apart,
  // round the loop too.
  const std::vector<double> band = Filter(s, 800, 0.9, true);
  const std::size_t window = SoundClip::kSampleRate / 100;
  std::vector<double> windows;
  for (std::size_t i = 0; i + window <= band.size(); i += window) {
    double e = 0;
    for (std::size_t j = i; j < i + window; ++j) e += band[j] * band[j];
    windows.push_back(e);
  }
  std::vector<double> sorted = windows;
  std::sort(sorted.begin(), sorted.end());
  const double usual = sorted[sorted.size() / 2];
  std::vector<double> plucks;
  for (std::size_t k = 0; k < windows.size(); ++k)
    if (windows[k] > 2 * windows[(k + windows.size() - 1) % windows.size()] && windows[k] > usual && (plucks.empty() || static_cast<double>(k) * 0.01 - plucks.back() > 0.1))
      plucks.push_back(static_cast<double>(k) * 0.01);
  ASSERT_GT(plucks.size(), 20u);
  double longest = plucks.front() + 30.0 - plucks.back();
  for (std::size_t k = 1; k < plucks.size(); ++k) longest = std::max(longest, plucks[k] - plucks[k - 1]);
  EXPECT_LE(longest, 1.5);
}

TEST(AudioSynth, TheSameSeedGivesTheSameSamples) {
  for (const std::string& name : Synth::ClipNames()) {
    EXPECT_EQ(Synth(7).Make(name)->samples, Synth(7).Make(name)->samples) << name;
  }
  EXPECT_NE(Synth(7).Make("blast")->samples, Synth(8).Make("blast")->samples);
  EXPECT_EQ(Synth().Make("no-such-sound"), nullptr);
}

// Made a slice at a time, every clip has exactly the samples it has made at once, and no slice
// does much more than it was given: at most one note's envelope more (the longest note is 4.2 s).
TEST(AudioSynth, EveryClipMadeInSlicesIsTheClipMadeAtOnce) {
  constexpr std::size_t kLongestEnvelope = static_cast<std::size_t>(4.2 * SoundClip::kSampleRate);
  for (const std::size_t step : {std::size_t{1000}, std::size_t{1} << 15}) {
    for (const std::string& name : Synth::ClipNames()) {
      SCOPED_TRACE(name + " in steps of " + std::to_string(step));
      const std::unique_ptr<Synth::Making> making = Synth().Begin(name);
      ASSERT_NE(making, nullptr);
      EXPECT_EQ(making->Take(), nullptr);  // nothing before it is done
      int slices = 0;
      std::size_t before = 0, most = 0;
      for (bool done = false; !done; ++slices) {
        done = making->Continue(step);
        most = std::max(most, making->WorkDone() - before);
        before = making->WorkDone();
        ASSERT_LT(slices, 1000000);
      }
      const auto clip = making->Take();
      ASSERT_NE(clip, nullptr);
      EXPECT_EQ(making->Take(), nullptr);  // handed over once
      EXPECT_TRUE(making->Continue(step));
      EXPECT_EQ(clip->samples, Synth().Make(name)->samples);
      if (Synth::TakesLong(name)) {
        EXPECT_GT(slices, 1000);
        EXPECT_LE(most, step + kLongestEnvelope);
      } else {
        EXPECT_EQ(slices, 1);  // a quick clip is whole at once
      }
    }
  }
  EXPECT_EQ(Synth().Begin("no-such-sound"), nullptr);
}

TEST(AudioSynth, EveryClipsLayoutAndLengthAreKnownBeforeItIsMade) {
  for (const std::string& name : Synth::ClipNames()) {
    const std::optional<Synth::Shape> shape = Synth::ShapeOf(name);
    ASSERT_TRUE(shape) << name;
    const auto clip = Synth().Make(name);
    EXPECT_EQ(clip->samples.size(), shape->samples) << name;
    EXPECT_EQ(clip->Takes(), shape->takes) << name;
    EXPECT_EQ(clip->pitchJitter, shape->pitchJitter) << name;
    EXPECT_EQ(Synth::LengthOf(name), clip->Length()) << name;
    EXPECT_GT(Synth::LengthOf(name), 0.0f) << name;
  }
  EXPECT_FALSE(Synth::ShapeOf("no-such-sound"));
  EXPECT_EQ(Synth::LengthOf("no-such-sound"), 0.0f);

  AudioClipLibrary::Clear();
  Synth::RegisterLengths();
  for (const std::string& name : Synth::ClipNames()) EXPECT_EQ(AudioClipLibrary::LengthOf(name), Synth::LengthOf(name)) << name;
  AudioClipLibrary::Clear();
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
