#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/media/AudioClipLibrary.h"
#include "platform/audio/ClipsInTurn.h"
#include "platform/audio/EarlySounds.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"

namespace Platform::Audio {
namespace {
using namespace Engine;

constexpr int kBlock = 480;

std::vector<float> MixBlock(Mixer& m) {
  std::vector<float> out(static_cast<std::size_t>(kBlock) * m.Channels());
  m.Mix(out.data(), kBlock);
  return out;
}

// The page's way: the lengths at once, then one clip a frame, quick ones first, then the music a
// slice a frame, for as long as the frame's budget says. A sound asked for early starts where it
// would have got when its clip is made; one over by then is not played; music asked for early
// starts from its beginning, once all of it is made.
TEST(ClipsInTurn, ClipsComeOneAFrameAndEarlySoundsStartWhereTheyWouldHaveGot) {
  Log::SetEcho(false);
  Log::Clear();
  AudioClipLibrary::Clear();
  Scene scene;  // the game clock
  Mixer mixer(1);
  EarlySounds early;
  ClipsInTurn clips(mixer, early);
  clips.Register();
  clips.Register();  // once only: nothing is made twice
  for (const std::string& name : Synth::ClipNames()) {
    EXPECT_EQ(AudioClipLibrary::LengthOf(name), Synth::LengthOf(name)) << name;
    EXPECT_FALSE(mixer.HasClip(name)) << name;
  }

  const auto play = [&](const std::string& name) {
    if (!early.HoldPlay(name, 1, Time::unscaledTime())) mixer.Play(name, 1, Time::unscaledTime());
  };
  play("gameover");  // 1.4 s long
  play("click");     // 10 ms: over by the time it is made
  ASSERT_TRUE(early.HoldMusic(mixer, "music", 0.5f, true));
  EXPECT_EQ(early.HeldPlays(), 2u);
  for (int i = 0; i < 30; ++i) scene.Step(1.0 / 60);

  const auto frame = [&](int steps) {
    int left = steps;
    return clips.MakeNext(Time::unscaledTime(), [&] { return --left > 0; });
  };
  // One clip a frame, in the order of ClipNames.
  std::vector<std::string> quick;
  for (const std::string& name : Synth::ClipNames())
    if (!Synth::TakesLong(name)) quick.push_back(name);
  for (std::size_t made = 0; made < quick.size(); ++made) {
    ASSERT_TRUE(frame(100));  // a quick clip is made whole, whatever the budget
    for (std::size_t k = 0; k < quick.size(); ++k) EXPECT_EQ(mixer.HasClip(quick[k]), k <= made) << quick[k];
    if (quick[made] == "gameover") {
      // Taken in half a second late: it lands one block on, 24000 samples into the clip (the
      // frame's step came after the clip arrived).
      EXPECT_EQ(early.HeldPlays(), 1u);  // the click is still waiting for its own clip
      for (float v : MixBlock(mixer)) ASSERT_EQ(v, 0.0f);
      const auto out = MixBlock(mixer);
      const auto clip = mixer.FindClip("gameover");
      ASSERT_TRUE(clip);
      for (int f = 0; f < kBlock; ++f)
        ASSERT_FLOAT_EQ(out[static_cast<std::size_t>(f)], clip->Sample(static_cast<std::size_t>(24000 + f))) << f;
    }
  }
  EXPECT_EQ(early.HeldPlays(), 0u);
  EXPECT_EQ(mixer.ActiveVoices(), 1);  // the gameover, not the click
  EXPECT_EQ(clips.Slices(), 0);

  // The music: eight steps a frame, over many frames; it is heard only once it is whole.
  int frames = 0;
  while (clips.Left()) {
    EXPECT_FALSE(mixer.HasClip("music")) << frames;
    ASSERT_TRUE(frame(8));
    ASSERT_LT(++frames, 100000);
  }
  EXPECT_GT(frames, 20);
  EXPECT_EQ(clips.Slices(), frames);
  EXPECT_FALSE(frame(8));
  ASSERT_TRUE(mixer.HasClip("music"));
  EXPECT_EQ(mixer.FindClip("music")->samples, Synth().Make("music")->samples);
  float peak = 0;
  for (int i = 0; i < 10; ++i)
    for (float v : MixBlock(mixer)) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.0f);
  EXPECT_EQ(mixer.ActiveVoices(), 2);  // and the music, started from its beginning
  // Clips made, nothing waits: sounds go straight to the mixer.
  EXPECT_FALSE(early.HoldPlay("click", 1, Time::unscaledTime()));
  EXPECT_FALSE(early.HoldMusic(mixer, "music", 0.5f, true));
  EXPECT_FALSE(Log::Contains("could not be made"));
  AudioClipLibrary::Clear();
}

// Held sounds are bounded and follow what the game asked for last: the newest one-shots are kept,
// stopped music does not start later, and a clip that will not come lets go of what waited for it.
TEST(ClipsInTurn, HeldSoundsAreBoundedAndLetGoOfWhenTheirClipWillNotCome) {
  AudioClipLibrary::Clear();
  Mixer mixer(1);
  EarlySounds early;
  early.Expect("blast");
  early.Expect("place");
  for (std::size_t i = 0; i < Mixer::kMaxVoices + 5; ++i) EXPECT_TRUE(early.HoldPlay("place", 1, 0));
  EXPECT_EQ(early.HeldPlays(), Mixer::kMaxVoices);
  EXPECT_TRUE(early.HoldMusic(mixer, "blast", 1, true));
  early.ForgetMusic();
  early.Failed("place");
  EXPECT_EQ(early.HeldPlays(), 0u);
  EXPECT_FALSE(early.Awaited("place"));
  early.Arrived(mixer, Synth().Make("blast"), 0);
  EXPECT_TRUE(mixer.HasClip("blast"));
  EXPECT_FALSE(early.Awaited("blast"));
  MixBlock(mixer);
  EXPECT_EQ(mixer.ActiveVoices(), 0);  // stopped before it came: not started
  AudioClipLibrary::Clear();
}

}  // namespace
}  // namespace Platform::Audio
