/*
 * Checks how two stored switches decide which effects and music reach the device, and that changes
 * to them are announced through static events. Each test puts values into an in-memory prefs
 * backend, builds a manager that reads them as it wakes, and compares the recorded device lines
 * with exact strings. Taking the recorded lines also empties the recorder, so an assertion covers
 * what happened since the last take. The events and the registered manager are static and outlive
 * a scene, which is why the fixture subscribes before a manager exists and unsubscribes at the
 * end.
 */
#include <gtest/gtest.h>

#include "tests/support/SoundRecorder.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/data/MemoryPrefsBackend.h"
#include "engine/data/Prefs.h"
#include "engine/media/AudioSource.h"
#include "engine/services/DeviceServices.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/BackgroundMusic.h"

using namespace Zorvik::Plenthor;

namespace {

using Lines = std::vector<std::string>;

using Tessera::Testing::SoundRecorder;

// The recorder's line for the source MakeMusic sets up: clip "music", volume 0.35, looping. A
// change to those settings must be repeated here.
const Lines kMusicOn{"music music 0.35 loop"};

class PresentationAudio : public ::testing::Test {
protected:
  void SetUp() override {
    Engine::Services::Install(&device);
    Engine::Prefs::Use(std::make_unique<Engine::MemoryPrefsBackend>());
    // Subscribed before a manager is built, because a manager whose stored switch is off announces
    // that while it wakes; a later subscription would miss it.
    soundSub = AudioManager::OnSoundStatusChangedEvent.Subscribe([this](bool on) { soundRaised.push_back(on); });
    musicSub = AudioManager::OnMusicStatusChangedEvent.Subscribe([this](bool on) { musicRaised.push_back(on); });
  }
  void TearDown() override {
    // The events are static and the handlers hold this fixture's pointer, so a subscription left
    // behind would let the next test's manager call into a destroyed fixture.
    AudioManager::OnSoundStatusChangedEvent.Unsubscribe(soundSub);
    AudioManager::OnMusicStatusChangedEvent.Unsubscribe(musicSub);
    Engine::Prefs::Close();
    Engine::Services::Install(nullptr);
  }

  // As the main scene builds it: one source for every effect, set up before the manager wakes.
  AudioManager* MakeManager(const std::string& name = "AudioManager") {
    Engine::Object* o = Engine::Object::Create(name);
    o->SetActive(false);
    auto* source = o->AddComponent<Engine::AudioSource>();
    auto* m = o->AddComponent<AudioManager>();
    m->audioSource = source;
    m->SFX_ButtonClick = "click";
    m->SFX_BlockPlace = "place";
    m->SFX_GameOver = "gameover";
    o->SetActive(true);
    return m;
  }
  Engine::Object* MakeMusic() {
    Engine::Object* o = Engine::Object::Create("BackgroundMusic");
    // Inactive until clip, loop and volume are set, because the music starts as soon as the object
    // is enabled, without waiting for a frame.
    o->SetActive(false);
    auto* source = o->AddComponent<Engine::AudioSource>();
    source->clip = "music";
    source->loop = true;
    source->volume = 0.35f;
    o->AddComponent<BackgroundMusic>();
    o->SetActive(true);
    return o;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Step(1.0 / 60.0);
  }
  void ClearRaised() {
    soundRaised.clear();
    musicRaised.clear();
  }

  SoundRecorder device;
  Engine::Scene scene;
  std::vector<bool> soundRaised, musicRaised;
  Engine::SubscriptionId soundSub = 0, musicSub = 0;
};

}  // namespace

// Each of the six stored states runs against both keys. A stored 0 reads as on, while 1, 7 and -1
// read as off and raise one false; a missing key or a text reads as on and raises nothing.
TEST_F(PresentationAudio, TheStoredSwitchesReadAsTheInverseOfTheirNamesAndOnlyOffIsAnnounced) {
  enum class Stored { Absent, Int, Text };
  struct Case {
    const char* what;
    Stored stored;
    int value;
    bool on;
    std::vector<bool> raised;
  };
  const Case cases[] = {
      {"absent", Stored::Absent, 0, true, {}},
      {"0 is on", Stored::Int, 0, true, {}},
      {"1 is off", Stored::Int, 1, false, {false}},
      {"7 is off", Stored::Int, 7, false, {false}},
      {"-1 is off", Stored::Int, -1, false, {false}},
      {"a text under the key reads as absent", Stored::Text, 0, true, {}},
  };
  for (const char* key : {"isSoundEnabled", "isMusicEnabled"}) {
    const bool sound = std::string(key) == "isSoundEnabled";
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(key) + ": " + c.what);
      // A scene for this case alone: its manager goes with it at the end of the pass, so the next
      // one is not a second copy that removes itself.
      Engine::Scene local;
      // Clears both keys, so the switch that is not under test starts absent and must read as on.
      Engine::Prefs::DeleteAll();
      ClearRaised();
      if (c.stored == Stored::Int) Engine::Prefs::SetInt(key, c.value);
      // The text says off, yet the switch must read as on: a value of the wrong type counts as no
      // value.
      if (c.stored == Stored::Text) Engine::Prefs::SetString(key, "off");
      AudioManager* m = MakeManager();
      EXPECT_EQ(AudioManager::instance(), m);
      EXPECT_EQ(sound ? m->isSoundEnabled : m->isMusicEnabled, c.on);
      EXPECT_TRUE(sound ? m->isMusicEnabled : m->isSoundEnabled);  // the other switch is untouched
      EXPECT_EQ(sound ? soundRaised : musicRaised, c.raised);
      EXPECT_TRUE((sound ? musicRaised : soundRaised).empty());
      // Reading never writes: a fresh install stores nothing until the first flip.
      EXPECT_EQ(Engine::Prefs::HasKey(key), c.stored != Stored::Absent);
    }
  }
}

// Member pointers let one body check both switches, including that toggling one raises nothing on
// the other's event.
TEST_F(PresentationAudio, ToggleSetsStoresZeroForOnOneForOffAndAnnounces) {
  struct Switch {
    const char* key;
    void (AudioManager::*toggle)(bool);
    bool AudioManager::*flag;
    bool sound;
  };
  const Switch switches[] = {
      {"isSoundEnabled", &AudioManager::ToggleSoundStatus, &AudioManager::isSoundEnabled, true},
      {"isMusicEnabled", &AudioManager::ToggleMusicStatus, &AudioManager::isMusicEnabled, false},
  };
  for (const auto& s : switches) {
    SCOPED_TRACE(s.key);
    Engine::Scene local;
    Engine::Prefs::DeleteAll();
    // 7 already reads as off, so turning the switch on must overwrite it with 0, and turning it
    // off must then write exactly 1.
    Engine::Prefs::SetInt(s.key, 7);
    AudioManager* m = MakeManager();
    // Waking with 7 stored has already announced an off; that is dropped so that just the three
    // toggles below are counted.
    ClearRaised();
    (m->*s.toggle)(true);
    EXPECT_TRUE(m->*s.flag);
    // The default -1 is neither of the two stored values, so a key that was not written fails here
    // instead of passing as on or off.
    EXPECT_EQ(Engine::Prefs::GetInt(s.key, -1), 0);
    (m->*s.toggle)(false);
    EXPECT_FALSE(m->*s.flag);
    EXPECT_EQ(Engine::Prefs::GetInt(s.key, -1), 1);
    (m->*s.toggle)(false);  // setting the same state again is announced all the same
    EXPECT_EQ(s.sound ? soundRaised : musicRaised, (std::vector<bool>{true, false, false}));
    EXPECT_TRUE((s.sound ? musicRaised : soundRaised).empty());
  }
}

TEST_F(PresentationAudio, EffectsPlayOnceThroughTheOneSourceOnlyWhileSoundIsOn) {
  AudioManager* m = MakeManager();
  m->PlayOneShotClip(m->SFX_BlockPlace);
  m->PlayOneShotClip("single");
  m->PlayButtonClickSound();
  // One-shots overlap: all three are played, none cuts another off.
  EXPECT_EQ(device.Take(), (Lines{"clip place 1", "clip single 1", "clip click 1"}));

  m->ToggleSoundStatus(false);
  // With sound off the name makes no difference: set clips, other names and an empty one are
  // equally silent. The frames that follow show that nothing was merely put off.
  for (const std::string clip : {"place", "gameover", "click", "blast", ""}) m->PlayOneShotClip(clip);
  m->PlayButtonClickSound();
  Frames(3);
  EXPECT_TRUE(device.Take().empty());

  // Clips refused while the sound was off are not caught up on: after switching it on, just the
  // new one is recorded.
  m->ToggleSoundStatus(true);
  m->PlayOneShotClip(m->SFX_GameOver);
  EXPECT_EQ(device.Take(), (Lines{"clip gameover 1"}));
}

TEST_F(PresentationAudio, SoundStoredOffAtStartIsSilentFromTheFirstClip) {
  Engine::Prefs::SetInt("isSoundEnabled", 7);
  AudioManager* m = MakeManager();
  m->PlayButtonClickSound();
  m->PlayOneShotClip("place");
  EXPECT_TRUE(device.Take().empty());
}

TEST_F(PresentationAudio, TheMusicStartsWhenEnabledAndFollowsTheMusicSwitchButNotTheSoundSwitch) {
  AudioManager* m = MakeManager();
  MakeMusic();
  EXPECT_EQ(device.Take(), kMusicOn);

  m->ToggleMusicStatus(false);
  EXPECT_EQ(device.Take(), (Lines{"stop"}));  // at once, not at the next frame
  Frames(30);
  EXPECT_TRUE(device.Take().empty());
  m->ToggleMusicStatus(true);
  EXPECT_EQ(device.Take(), kMusicOn);  // from its beginning

  // Off and on again would leave a stop or a second start in the record if the music listened to
  // the wrong event.
  m->ToggleSoundStatus(false);
  m->ToggleSoundStatus(true);
  Frames(2);
  EXPECT_TRUE(device.Take().empty());
}

TEST_F(PresentationAudio, StartingWithMusicOffNeverStartsItAndAnnouncesOffOnce) {
  Engine::Prefs::SetInt("isMusicEnabled", 1);
  MakeMusic();  // listening before the manager wakes
  MakeManager();
  Frames(120);
  // No stop is recorded either: the announced off finds music that has not started, and that
  // leaves the device alone.
  EXPECT_TRUE(device.Take().empty());
  EXPECT_EQ(musicRaised, (std::vector<bool>{false}));
}

TEST_F(PresentationAudio, DisabledMusicStopsListeningAndAnEnabledOneStartsAgain) {
  AudioManager* m = MakeManager();
  // The fixture's own handler is subscribed to this event too, so the counts are compared with
  // this starting value and not with zero.
  const std::size_t before = AudioManager::OnMusicStatusChangedEvent.Count();
  Engine::Object* music = MakeMusic();
  EXPECT_EQ(AudioManager::OnMusicStatusChangedEvent.Count(), before + 1);
  device.Take();

  music->SetActive(false);
  EXPECT_EQ(device.Take(), (Lines{"stop"}));
  EXPECT_EQ(AudioManager::OnMusicStatusChangedEvent.Count(), before);
  // Neither announcement reaches the disabled music, so nothing is recorded although the switch
  // ends up on.
  m->ToggleMusicStatus(false);
  m->ToggleMusicStatus(true);
  EXPECT_TRUE(device.Take().empty());

  music->SetActive(true);
  EXPECT_EQ(device.Take(), kMusicOn);
  // Three steps and one stop: the switch stops the music, disabling the silent source adds no
  // second stop, and enabling it finds the switch off.
  m->ToggleMusicStatus(false);
  music->SetActive(false);
  music->SetActive(true);  // the switch is off: enabling it again plays nothing
  EXPECT_EQ(device.Take(), (Lines{"stop"}));
}

TEST_F(PresentationAudio, TheFirstManagerIsRegisteredAndASecondOnAnotherObjectRemovesItself) {
  // A stored off makes a waking manager announce it, so a single false in the record shows that
  // just one of the two managers did.
  Engine::Prefs::SetInt("isMusicEnabled", 1);
  AudioManager* first = MakeManager();
  MakeManager("Another");
  // One frame passes before the lookup, so that the second manager's removal has taken effect.
  scene.Step(1.0 / 60.0);
  EXPECT_EQ(scene.FindRoot("Another"), nullptr);
  EXPECT_EQ(AudioManager::instance(), first);
  EXPECT_EQ(musicRaised, (std::vector<bool>{false}));  // the leaving copy announced nothing

  // With nothing registered, the accessor takes the first manager of the scene.
  AudioManager::_instance.Reset();
  EXPECT_EQ(AudioManager::instance(), first);
  // The accessor also registers what it found. Checked after the call above, which is what fills
  // the reference again.
  EXPECT_EQ(AudioManager::_instance.Get(), first);
}
