/*
 * Checks which calls AudioSource makes on the sound device and when it counts as playing. A
 * recorder stands in for the device and keeps the calls as text; Take returns them and empties the
 * record, so a check sees only what came since the last Take. Looping sources go out as the
 * device's music, which one source owns at a time, and other sounds go out as clips. How long a
 * clip counts as playing comes from its length in AudioClipLibrary and the frames stepped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/media/AudioClipLibrary.h"
#include "engine/media/AudioSource.h"
#include "engine/services/DeviceServices.h"
#include "tests/support/SoundRecorder.h"

using namespace Engine;

namespace {
constexpr double kFrame = 1.0 / 60.0;

using RecordingDevice = Tessera::Testing::SoundRecorder;

using Calls = std::vector<std::string>;

class MediaAudioSourceTest : public ::testing::Test {
protected:
  // The device has to be in place before a source plays, and the clip needs a registered length to
  // count as playing.
  void SetUp() override {
    Services::Install(&device);
    AudioClipLibrary::Register({"media-test-pop", 0.5f});
  }
  // Library and services are shared by the whole program and outlast the fixture. Without this the
  // clip would leak into other tests and the services would keep a pointer to a destroyed device.
  void TearDown() override {
    AudioClipLibrary::Remove("media-test-pop");
    Services::Install(nullptr);
  }
  // A source set up while its object is inactive, so that OnEnable sees the settings.
  AudioSource* MakeSource(const std::string& clip, bool loop, bool playOnAwake = false, bool activate = true) {
    Object* obj = Object::Create("Audio");
    obj->SetActive(false);
    auto* s = obj->AddComponent<AudioSource>();
    s->clip = clip;
    s->loop = loop;
    s->playOnAwake = playOnAwake;
    // With playOnAwake set, the sound starts inside this call, so the fields must be filled in
    // before it.
    if (activate) obj->SetActive(true);
    return s;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Step(kFrame);
  }
  RecordingDevice device;
  Scene scene;
};
}  // namespace

TEST(MediaAudioClipLibrary, RegistersFindsAndSanitises) {
  AudioClipLibrary::Register({"media-lib-a", 1.25f});
  AudioClipLibrary::Register({"media-lib-bad", -3.0f});
  AudioClipLibrary::Register({"media-lib-nan", std::numeric_limits<float>::quiet_NaN()});
  AudioClip unnamed;
  unnamed.length = 2;
  // Compared with a count taken just before, so clips registered elsewhere do not matter.
  const std::size_t before = AudioClipLibrary::Count();
  AudioClipLibrary::Register(unnamed);
  EXPECT_EQ(AudioClipLibrary::Count(), before);

  ASSERT_TRUE(AudioClipLibrary::Find("media-lib-a").has_value());
  EXPECT_FLOAT_EQ(AudioClipLibrary::Find("media-lib-a")->length, 1.25f);
  // A broken length reads as 0, just like an unknown name; only Find tells the two apart.
  EXPECT_FLOAT_EQ(AudioClipLibrary::LengthOf("media-lib-bad"), 0.0f);
  EXPECT_FLOAT_EQ(AudioClipLibrary::LengthOf("media-lib-nan"), 0.0f);
  EXPECT_FALSE(AudioClipLibrary::Find("media-lib-missing").has_value());
  EXPECT_FLOAT_EQ(AudioClipLibrary::LengthOf("media-lib-missing"), 0.0f);

  AudioClipLibrary::Register({"media-lib-a", 2.0f});  // replaces
  EXPECT_FLOAT_EQ(AudioClipLibrary::LengthOf("media-lib-a"), 2.0f);
  for (const char* n : {"media-lib-a", "media-lib-bad", "media-lib-nan"}) AudioClipLibrary::Remove(n);
  EXPECT_FALSE(AudioClipLibrary::Find("media-lib-a").has_value());
}

TEST_F(MediaAudioSourceTest, OneShotVolumeIsSourceVolumeTimesScaleWithinZeroToOne) {
  struct Case {
    float volume, scale;
    const char* expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The volume is limited before it is scaled, as 2 x 0.5 shows: it gives 0.5, where limiting only
  // the product would give 1. The product is limited too: 0.8 x 2 = 1.6 becomes 1. NaN counts as
  // silence.
  const Case cases[] = {
      {0.5f, 0.5f, "clip Click 0.25"}, {1, 1, "clip Click 1"},   {0.8f, 2, "clip Click 1"},
      {1, -1, "clip Click 0"},         {nan, 1, "clip Click 0"}, {2, 0.5f, "clip Click 0.5"},
  };
  AudioSource* s = MakeSource("", false);
  for (const Case& c : cases) {
    s->volume = c.volume;
    s->PlayOneShot("Click", c.scale);
    EXPECT_EQ(device.Take(), Calls{c.expected}) << c.volume << " x " << c.scale;
  }
  s->PlayOneShot("");
  EXPECT_TRUE(device.Take().empty());
  EXPECT_FALSE(s->IsPlaying());  // one-shots are not the source's own playback
}

TEST_F(MediaAudioSourceTest, LoopingSourceIsTheMusicUntilStopped) {
  AudioSource* s = MakeSource("Theme", true);
  s->volume = 0.5f;
  s->Play();
  EXPECT_EQ(device.Take(), Calls{"music Theme 0.5 loop"});
  // Ten seconds. The clip is not registered and has no length, but a looping source does not need
  // one to keep playing.
  Frames(600);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_TRUE(s->OwnsMusic());
  s->Stop();
  EXPECT_EQ(device.Take(), Calls{"stop"});
  EXPECT_FALSE(s->IsPlaying());
  s->Stop();  // nothing left to stop
  EXPECT_TRUE(device.Take().empty());
}

TEST_F(MediaAudioSourceTest, NonLoopingPlayLastsTheClipLengthOnTheScaledClock) {
  AudioSource* s = MakeSource("media-test-pop", false);
  s->volume = 0.75f;
  s->Play();
  EXPECT_EQ(device.Take(), Calls{"clip media-test-pop 0.75"});
  Frames(29);
  EXPECT_TRUE(s->IsPlaying());
  Frames(1);  // 30 frames: 0.5 s
  EXPECT_FALSE(s->IsPlaying());

  // Half speed: the same clip lasts 60 frames.
  Time::SetTimeScale(0.5f);
  s->Play();
  // Each frame now adds only 1/120 s to the clip's time.
  Frames(59);
  EXPECT_TRUE(s->IsPlaying());
  Frames(1);
  EXPECT_FALSE(s->IsPlaying());

  // A clip the library does not know has no length: it is sent, but never counts as playing.
  s->clip = "Unregistered";
  s->Play();
  // The half-speed Play was not taken from the record yet, so its call comes first.
  EXPECT_EQ(device.Take(), (Calls{"clip media-test-pop 0.75", "clip Unregistered 0.75"}));
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(MediaAudioSourceTest, MutedSourceMakesNoSoundAndUnmutingRestartsItsMusic) {
  AudioSource* music = MakeSource("Theme", true);
  music->mute = true;
  music->Play();
  music->PlayOneShot("Click");
  EXPECT_TRUE(device.Take().empty());
  // A muted source still counts as playing, but owns no music because the device was never asked
  // to start it.
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_FALSE(music->OwnsMusic());

  Frames(1);
  music->mute = false;
  // mute is a plain field, so setting it sends nothing; the source acts on the change in the next
  // frame.
  Frames(1);
  EXPECT_EQ(device.Take(), Calls{"music Theme 1 loop"});
  music->mute = true;
  Frames(1);
  EXPECT_EQ(device.Take(), Calls{"stop"});
  // Muting stops the device's music but not the source's playback, which is why it can start again
  // later.
  EXPECT_TRUE(music->IsPlaying());

  AudioSource* sfx = MakeSource("media-test-pop", false);
  sfx->mute = true;
  sfx->Play();
  EXPECT_TRUE(device.Take().empty());
}

TEST_F(MediaAudioSourceTest, PlayOnAwakePlaysOnEachActivation) {
  AudioSource* s = MakeSource("Theme", true, /*playOnAwake=*/true);
  EXPECT_EQ(device.Take(), Calls{"music Theme 1 loop"});
  // The stop is sent during deactivation, with no frame needed.
  s->GetObject()->SetActive(false);
  EXPECT_EQ(device.Take(), Calls{"stop"});
  EXPECT_FALSE(s->IsPlaying());
  s->GetObject()->SetActive(true);
  EXPECT_EQ(device.Take(), Calls{"music Theme 1 loop"});
}

TEST_F(MediaAudioSourceTest, DisabledSourcePlaysNothing) {
  // Two ways of being off: here the object is inactive, below only the component is disabled.
  AudioSource* inactive = MakeSource("Theme", true, false, /*activate=*/false);
  inactive->Play();
  inactive->PlayOneShot("Click");
  AudioSource* disabled = MakeSource("media-test-pop", false);
  disabled->SetEnabled(false);
  disabled->Play();
  disabled->PlayOneShot("Click");
  // The calls are dropped, not kept for later, and leave neither source playing.
  EXPECT_TRUE(device.Take().empty());
  EXPECT_FALSE(inactive->IsPlaying());
  EXPECT_FALSE(disabled->IsPlaying());
}

TEST_F(MediaAudioSourceTest, OnlyTheSourceThatStartedTheMusicStopsIt) {
  AudioSource* first = MakeSource("Menu", true);
  AudioSource* second = MakeSource("Game", true);
  first->Play();
  second->Play();
  EXPECT_EQ(device.Take(), (Calls{"music Menu 1 loop", "music Game 1 loop"}));
  // Ownership passes to the second source as soon as it plays.
  EXPECT_FALSE(first->OwnsMusic());

  // A stop sent here would silence the second source's music.
  first->GetObject()->SetActive(false);  // its music was replaced already
  // Made while its original owns the music; if the copy took that over, destroying it would send a
  // stop.
  Object* copy = Object::Instantiate(second->GetObject());
  Object::DestroyImmediate(copy);  // a copy owns nothing
  EXPECT_TRUE(device.Take().empty());

  // Unlike DestroyImmediate, this is given a frame to take effect before the stop is expected.
  Object::Destroy(second->GetObject());
  Frames(1);
  EXPECT_EQ(device.Take(), Calls{"stop"});
}
