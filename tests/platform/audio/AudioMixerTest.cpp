#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"

namespace Platform::Audio {
namespace {

std::shared_ptr<const SoundClip> MakeClip(const std::string& name, const std::vector<float>& levels, float jitter = 0) {
  auto c = std::make_shared<SoundClip>();
  c->name = name;
  c->SetSamples(levels);
  c->pitchJitter = jitter;
  return c;
}

// A level as a clip keeps it (to the nearest 16-bit step).
float Level(float x) { return static_cast<float>(SoundClip::Quantise(x)) * (1.0f / SoundClip::kFullScale); }

// Levels already on the clip's steps, so that what is mixed is exactly what was asked for.
std::vector<float> Ramp(int n, float step) {
  std::vector<float> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = Level(step * static_cast<float>(i + 1));
  return v;
}

std::vector<float> MixFrames(Mixer& m, int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames * m.Channels()), 7.0f);  // garbage to overwrite
  m.Mix(out.data(), frames);
  return out;
}

// A clip keeps each level to the nearest of its 16-bit steps; levels past full scale are held
// to it and a level that is not a number is silence.
TEST(AudioMixer, AClipKeepsItsLevelsWithinHalfAStep) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const std::vector<float> levels = {0.0f, 0.1f, -0.3f, 0.49999f, 1.0f, -1.0f, 1.5f, -7.0f, inf, -inf, nan, 1e-6f};
  const std::vector<float> want = {0.0f, 0.1f, -0.3f, 0.49999f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 0.0f, 0.0f};
  SoundClip clip;
  clip.SetSamples(levels);
  ASSERT_EQ(clip.samples.size(), levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i)
    EXPECT_NEAR(clip.Sample(i), want[i], 0.5f / SoundClip::kFullScale + 1e-7f) << "level " << levels[i];
}

TEST(AudioMixer, NoVoicesGiveSilence) {
  for (int channels : {1, 2}) {
    Mixer m(channels);
    m.AddClip(MakeClip("a", Ramp(10, 0.01f)));
    for (float v : MixFrames(m, 256)) ASSERT_EQ(v, 0.0f);
    EXPECT_EQ(m.ActiveVoices(), 0);
  }
}

TEST(AudioMixer, OverlappingOneShotsSumOnEveryChannel) {
  Mixer m(2);
  const std::vector<float> a = Ramp(40, 0.01f), b = Ramp(25, -0.004f);
  m.AddClip(MakeClip("a", a));
  m.AddClip(MakeClip("b", b));
  ASSERT_TRUE(m.Play("a", 1));
  ASSERT_TRUE(m.Play("b", 1));
  const std::vector<float> out = MixFrames(m, 64);
  for (std::size_t i = 0; i < 64; ++i) {
    const float want = (i < a.size() ? a[i] : 0.0f) + (i < b.size() ? b[i] : 0.0f);
    ASSERT_FLOAT_EQ(out[2 * i], want) << "frame " << i;
    ASSERT_FLOAT_EQ(out[2 * i + 1], want) << "frame " << i;
  }
  EXPECT_EQ(m.ActiveVoices(), 0);  // both finished within the block
}

TEST(AudioMixer, VolumesScaleAndAreClampedToTheUnitRange) {
  struct Case {
    float volume, master, scale;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {{1, 1, 1}, {0.5f, 1, 0.5f}, {1, 0.25f, 0.25f}, {0.5f, 0.5f, 0.25f},
                        {3, 1, 1},  {-1, 1, 0},      {nan, 1, 0},       {1, nan, 0}};
  const std::vector<float> clip = Ramp(20, 0.02f);
  for (const Case& c : cases) {
    Mixer m(1);
    m.AddClip(MakeClip("a", clip));
    m.SetMasterVolume(c.master);
    m.Play("a", c.volume);
    const std::vector<float> out = MixFrames(m, 20);
    for (std::size_t i = 0; i < clip.size(); ++i)
      ASSERT_FLOAT_EQ(out[i], clip[i] * c.scale) << "volume " << c.volume << " master " << c.master << " frame " << i;
  }
}

TEST(AudioMixer, ALoudSumIsClampedRatherThanWrapped) {
  Mixer m(1);
  m.AddClip(MakeClip("loud", std::vector<float>(8, 0.7f)));
  m.Play("loud", 1);
  m.Play("loud", 1);
  for (float v : MixFrames(m, 8)) EXPECT_FLOAT_EQ(v, 1.0f);
}

TEST(AudioMixer, LoopingMusicWrapsWithoutASeamAndStopFadesOut) {
  Mixer m(1);
  const std::vector<float> clip = Ramp(300, 0.001f);
  m.AddClip(MakeClip("loop", clip));
  ASSERT_TRUE(m.StartMusic("loop", 1, true));
  const int frames = 2000;
  const std::vector<float> out = MixFrames(m, frames);
  // After the 10 ms fade-in (480 frames) the output is the clip repeated, sample for sample.
  for (int i = 480; i < frames; ++i) ASSERT_FLOAT_EQ(out[static_cast<std::size_t>(i)], clip[static_cast<std::size_t>(i % 300)]) << i;
  for (int i = 1; i < 480; ++i) ASSERT_LE(std::fabs(out[static_cast<std::size_t>(i)]), clip[static_cast<std::size_t>(i % 300)] + 1e-6f);
  EXPECT_EQ(m.ActiveVoices(), 1);

  m.StopMusic();
  const std::vector<float> fading = MixFrames(m, 2000);
  EXPECT_LT(std::fabs(fading[0]), 0.3f + 1e-6f);
  for (std::size_t i = 1500; i < fading.size(); ++i) ASSERT_EQ(fading[i], 0.0f);  // gone within about 30 ms
  EXPECT_EQ(m.ActiveVoices(), 0);
}

// Music at its steady level is mixed in whole runs: in blocks of any size, across the loop's
// seam and to the end of music that does not loop, it is still the clip sample for sample.
TEST(AudioMixer, SteadyMusicInBlocksOfAnySizeIsTheClipSampleForSample) {
  const std::vector<float> clip = Ramp(3000, 0.0003f);
  for (const bool loop : {true, false}) {
    SCOPED_TRACE(loop ? "looping" : "once");
    Mixer m(2);
    m.AddClip(MakeClip("music", clip));
    ASSERT_TRUE(m.StartMusic("music", 0.5f, loop));
    MixFrames(m, 480);  // the fade-in
    int at = 480;
    for (const int block : {1, 97, 3000, 7, 1024, 13, 1}) {
      const std::vector<float> out = MixFrames(m, block);
      for (int f = 0; f < block; ++f, ++at) {
        const float want = loop || at < 3000 ? clip[static_cast<std::size_t>(at % 3000)] * 0.5f : 0.0f;
        for (int ch = 0; ch < 2; ++ch)
          ASSERT_EQ(out[static_cast<std::size_t>(f * 2 + ch)], want) << "frame " << at << ", channel " << ch;
      }
    }
    EXPECT_EQ(m.ActiveVoices(), loop ? 1 : 0);
  }
}

TEST(AudioMixer, MusicThatDoesNotLoopEndsAndNewMusicReplacesTheOld) {
  Mixer m(1);
  m.AddClip(MakeClip("once", std::vector<float>(600, 0.1f)));
  m.AddClip(MakeClip("other", std::vector<float>(5000, 0.2f)));
  m.StartMusic("once", 1, false);
  MixFrames(m, 1000);
  EXPECT_EQ(m.ActiveVoices(), 0);

  m.StartMusic("once", 1, true);
  MixFrames(m, 1000);
  m.StartMusic("other", 0.5f, true);
  const std::vector<float> out = MixFrames(m, 3000);
  // The old music has faded out and the new one has faded in: only "other" at half volume is left.
  EXPECT_FLOAT_EQ(out[2999], Level(0.2f) * 0.5f);
  EXPECT_EQ(m.ActiveVoices(), 1);
}

TEST(AudioMixer, UnknownOrEmptyClipsPlayNothing) {
  Mixer m(2);
  m.AddClip(MakeClip("empty", {}));
  EXPECT_FALSE(m.Play("nothing", 1));
  EXPECT_FALSE(m.Play("empty", 1));
  EXPECT_FALSE(m.StartMusic("nothing", 1, true));
  for (float v : MixFrames(m, 64)) ASSERT_EQ(v, 0.0f);
}

TEST(AudioMixer, TooManyOneShotsReplaceTheOldest) {
  Mixer m(1);
  m.AddClip(MakeClip("long", std::vector<float>(48000, 0.001f)));
  for (std::size_t i = 0; i < Mixer::kMaxVoices + 8; ++i) m.Play("long", 1);
  const std::vector<float> out = MixFrames(m, 16);
  EXPECT_EQ(m.ActiveVoices(), static_cast<int>(Mixer::kMaxVoices));
  EXPECT_FLOAT_EQ(out[0], Level(0.001f) * static_cast<float>(Mixer::kMaxVoices));
}

TEST(AudioMixer, PitchJitterVariesTheRateWithinItsRangeAndRepeatsWithTheSeed) {
  auto lengths = [](std::uint32_t seed) {
    Mixer m(1, seed);
    m.AddClip(MakeClip("puff", std::vector<float>(1000, 0.01f), 0.1f));
    std::vector<int> out;
    for (int k = 0; k < 6; ++k) {
      m.Play("puff", 1);
      int frames = 0;
      float one = 0;
      do {
        m.Mix(&one, 1);
        ++frames;
      } while (m.ActiveVoices() > 0 && frames < 2000);
      out.push_back(frames);
    }
    return out;
  };
  const std::vector<int> a = lengths(5);
  EXPECT_EQ(a, lengths(5));
  bool varied = false;
  for (int n : a) {
    EXPECT_GE(n, 1000 / 1.1 - 1);
    EXPECT_LE(n, 1000 / 0.9 + 1);
    varied = varied || n != a[0];
  }
  EXPECT_TRUE(varied);
}

// A clip of several takes plays one whole take a time, never the one the clip played last, and
// every take comes round; music of takes still loops over all of its samples.
TEST(AudioMixer, AClipOfTakesPlaysOneTakeAtATimeNeverTheSameTwiceRunning) {
  Mixer m(1, 9);
  auto clip = std::make_shared<SoundClip>();
  clip->name = "puff";
  clip->takes = 3;
  std::vector<float> levels;
  for (float level : {0.1f, 0.2f, 0.3f}) levels.insert(levels.end(), 100, level);
  clip->SetSamples(levels);
  m.AddClip(clip);
  EXPECT_FLOAT_EQ(clip->Length(), 100.0f / Mixer::kSampleRate);
  std::vector<int> played;
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(m.Play("puff", 1));
    const auto out = MixFrames(m, 256);
    const int take = static_cast<int>(std::lround(out[0] * 10)) - 1;
    ASSERT_GE(take, 0);
    ASSERT_LE(take, 2);
    for (int f = 0; f < 100; ++f) ASSERT_FLOAT_EQ(out[static_cast<std::size_t>(f)], out[0]) << f;
    for (int f = 100; f < 256; ++f) ASSERT_EQ(out[static_cast<std::size_t>(f)], 0.0f) << f;
    if (!played.empty()) {
      EXPECT_NE(take, played.back()) << i;
    }
    played.push_back(take);
  }
  for (int take = 0; take < 3; ++take) EXPECT_NE(std::count(played.begin(), played.end(), take), 0) << take;

  ASSERT_TRUE(m.StartMusic("puff", 1, true));
  const auto loop = MixFrames(m, 700);  // faded in after 480 frames
  EXPECT_FLOAT_EQ(loop[550], clip->Sample(200));  // the third take's samples...
  EXPECT_FLOAT_EQ(loop[650], clip->Sample(0));    // ...and round to the first again
}

// A line clear asks for a blast every 25 ms, each in the frame it falls due, while the device pulls
// blocks of 1,024 frames at its own pace: every blast starts at its frame's time, a steady latency
// later, never at the start of the block that took it.
TEST(AudioMixer, TimedOneShotsStartAtTheSampleOfTheirGameTime) {
  constexpr int kBlock = 1024;
  constexpr double kFrame = 1.0 / 60.0;
  const int tick = 48;  // 1 ms, far shorter than the spacing
  for (const double phase : {0.0, 0.004, 0.013, 0.0209}) {  // where the device's blocks fall
    Mixer m(1);
    m.AddClip(MakeClip("tick", std::vector<float>(tick, 0.5f)));
    std::vector<double> asked;  // the frames' times at which the game asked
    std::vector<float> out;
    double step = 0.3;     // the clear's next step
    double block = phase;  // the wall time of the device's next pull
    for (int frame = 0; frame < 60; ++frame) {
      const double now = frame * kFrame;
      for (; block < now; block += static_cast<double>(kBlock) / Mixer::kSampleRate) {
        const auto samples = MixFrames(m, kBlock);
        out.insert(out.end(), samples.begin(), samples.end());
      }
      if (asked.size() < 10 && step <= now + 1e-9) {
        ASSERT_TRUE(m.Play("tick", 1, now));
        asked.push_back(now);
        step += 0.025;
      }
    }
    std::vector<double> onsets;
    for (std::size_t i = 0; i < out.size(); ++i)
      if (out[i] != 0 && (i == 0 || out[i - 1] == 0)) onsets.push_back(static_cast<double>(i) / Mixer::kSampleRate);
    ASSERT_EQ(onsets.size(), asked.size()) << "phase " << phase;
    for (std::size_t k = 1; k < asked.size(); ++k)
      EXPECT_NEAR(onsets[k] - onsets[0], asked[k] - asked[0], 0.002) << "phase " << phase << " blast " << k;
  }
}

// A sound asked for late (its clip was not there yet) starts as far into its take as it should
// have got, at its rate; one whose take is already over plays nothing.
TEST(AudioMixer, ALateOneShotStartsWhereItWouldHaveGot) {
  struct Case {
    int lateFrames;
    int takes;
  };
  for (const Case c : {Case{0, 1}, Case{30, 1}, Case{30, 2}, Case{100, 1}, Case{250, 1}}) {
    Mixer m(1);
    auto clip = std::make_shared<SoundClip>();
    clip->name = "ramp";
    clip->SetSamples(Ramp(200, 0.001f));
    clip->takes = c.takes;
    m.AddClip(clip);
    ASSERT_TRUE(m.Play("ramp", 1, -1, static_cast<double>(c.lateFrames) / Mixer::kSampleRate));
    const auto out = MixFrames(m, 256);
    const int takeLength = 200 / c.takes;
    const int left = std::max(0, takeLength - c.lateFrames);
    for (int f = 0; f < 256; ++f) {
      // A take of two is either half of the ramp: find which from the first sample.
      const int base = c.takes == 1 || left == 0 || out[0] < 0.1005f ? 0 : takeLength;
      const float want = f < left ? clip->Sample(static_cast<std::size_t>(base + c.lateFrames + f)) : 0.0f;
      ASSERT_FLOAT_EQ(out[static_cast<std::size_t>(f)], want) << "late " << c.lateFrames << " takes " << c.takes << " frame " << f;
    }
    EXPECT_EQ(m.ActiveVoices(), 0);
  }
}

TEST(AudioMixer, AfterAJumpOfTheGameClockOrUntimedASoundIsNotHeldBack) {
  Mixer m(1);
  m.AddClip(MakeClip("one", {1}));
  // The first timed request sets the clock one block ahead; a request ten seconds on (the game
  // was paused) sets it again rather than waiting ten seconds.
  for (const double at : {5.0, 15.0, 2.0}) {
    ASSERT_TRUE(m.Play("one", 1, at));
    EXPECT_EQ(MixFrames(m, 512)[0], 0.0f) << at;
    EXPECT_EQ(MixFrames(m, 512)[0], 1.0f) << at;
  }
  ASSERT_TRUE(m.Play("one", 1));
  EXPECT_EQ(MixFrames(m, 512)[0], 1.0f);
}

}  // namespace
}  // namespace Platform::Audio
