// A line clear as a player hears it: the game clears a row, the headless device records every
// sound with the time the game asked for it, and the real mixer with the synthesised clips renders
// them while a device pulls blocks of 1,024 frames at its own pace. Each blast sounds where the
// game put it, and nothing reaches the mixer's limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"
#include "tests/game/gameplay/GameplayWorld.h"

namespace Zorvik::Plenthor::Testing {
namespace {

using Platform::Audio::Mixer;
using Platform::Audio::Synth;
using Sound = Platform::Headless::HeadlessDevice::Sound;

class AudioLineClear : public GameplayWorld {
protected:
  // What the mixer gives for the recorded sounds, the one at `silenced` (if any) at volume 0: the
  // game's frames in order, the device's pulls starting `phase` seconds into the first frame.
  std::vector<float> Render(const std::vector<Sound>& sounds, double phase, std::size_t silenced) const {
    constexpr int kBlock = 1024;
    Mixer mixer(1, 7);
    for (const auto& clip : clips) mixer.AddClip(clip);
    if (!device.musicClip.empty()) mixer.StartMusic(device.musicClip, device.musicVolume, true);
    std::vector<float> out;
    const double start = sounds.front().time;
    double block = start + phase;
    std::size_t next = 0;
    for (int frame = 0; frame < 90; ++frame) {
      const double now = start + frame * kFrame;
      for (; block < now; block += static_cast<double>(kBlock) / Mixer::kSampleRate) {
        std::vector<float> samples(kBlock);
        mixer.Mix(samples.data(), kBlock);
        out.insert(out.end(), samples.begin(), samples.end());
      }
      for (; next < sounds.size() && sounds[next].time <= now + 1e-6; ++next)
        EXPECT_TRUE(mixer.Play(sounds[next].clip, next == silenced ? 0.0f : sounds[next].volume, sounds[next].time));
    }
    return out;
  }

  void SetUp() override {
    GameplayWorld::SetUp();
    for (const std::string& name : Synth::ClipNames()) clips.push_back(Synth().Make(name));
  }

  std::vector<std::shared_ptr<const Platform::Audio::SoundClip>> clips;
};

TEST_F(AudioLineClear, TheBlastsRollAtTheGamesTimesAndNothingClips) {
  Open(GameMode::classic);
  for (int c = 0; c < 10; ++c)
    if (c != 3) Fill(5, c);
  PutPiece(1, "Single");
  device.TakeSounds();
  Drop(1, 5, 3);
  std::vector<Sound> sounds = device.TakeSounds();
  for (int f = 0; f < 60; ++f) {
    Frames(1);
    for (Sound& s : device.TakeSounds()) sounds.push_back(s);
  }
  std::vector<std::size_t> blasts;
  for (std::size_t i = 0; i < sounds.size(); ++i)
    if (sounds[i].clip == "blast") blasts.push_back(i);
  ASSERT_EQ(blasts.size(), 10u);
  EXPECT_EQ(sounds.front().clip, "place");

  for (const double phase : {0.0, 0.007, 0.0155}) {
    SCOPED_TRACE(phase);
    const std::vector<float> full = Render(sounds, phase, sounds.size());
    float peak = 0;
    for (float v : full) peak = std::max(peak, std::fabs(v));
    EXPECT_LT(peak, 0.95f);  // headroom: the mixer's limit at 1 is never reached
    EXPECT_GT(peak, 0.05f);

    // Each blast's onset: the first sample at which the mix without it differs from the full one.
    std::vector<double> onsets;
    for (std::size_t b : blasts) {
      const std::vector<float> without = Render(sounds, phase, b);
      ASSERT_EQ(without.size(), full.size());
      std::size_t i = 0;
      while (i < full.size() && full[i] == without[i]) ++i;
      ASSERT_LT(i, full.size()) << "blast " << b << " is not heard";
      onsets.push_back(static_cast<double>(i) / Mixer::kSampleRate);
    }
    for (std::size_t k = 1; k < blasts.size(); ++k)
      EXPECT_NEAR(onsets[k] - onsets[0], sounds[blasts[k]].time - sounds[blasts[0]].time, 0.002) << "blast " << k;
  }
}

}  // namespace
}  // namespace Zorvik::Plenthor::Testing
