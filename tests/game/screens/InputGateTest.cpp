/*
 * Drives the input gate in a small hand-built scene and checks that its three signs of being
 * closed agree: the static flag, the disabled dispatcher and the running reopen routine. An
 * accepted canInput that asks for closing, a direct DisableTouchForDelay or the back key shuts the
 * gate, and the routine opens it again. Input is queued first and delivered by the next scene
 * step, through the dispatcher to the press counter and the button. Time moves only when a test
 * steps a frame, so delays can be checked to the exact frame.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/data/MemoryPrefsBackend.h"
#include "engine/data/Prefs.h"
#include "engine/media/AudioSource.h"
#include "engine/services/DeviceServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/Image.h"
#include "game/presentation/AudioManager.h"
#include "game/screens/GameController.h"
#include "game/screens/InputManager.h"
#include "platform/headless/HeadlessClock.h"
#include "platform/headless/HeadlessDevice.h"

using namespace Zorvik::Plenthor;
using Platform::Headless::HeadlessClock;
using Engine::Object;

namespace {

// The running routine is looked up by this string, so it has to match the gate's own spelling
// letter for letter.
constexpr const char* kReopen = "EnbaleTouchAfterDelay";

// Counts every press that reaches the object, accepted by the gate or not.
class PressCounter : public Engine::Component, public Engine::IPointerDownHandler {
public:
  int downs = 0;
  void OnPointerDown(Engine::PointerEventData&) override { ++downs; }
};

// A screen with one button whose handler asks the gate first, as every button of the game does,
// beside the persistent gate, sound manager and application root.
class ScreensInputGate : public ::testing::Test {
protected:
  void SetUp() override {
    // The device and an empty in-memory store go in before any object exists, because the root
    // counts a launch into the preferences while it is being set up. A fresh store makes that
    // count 1 in every test.
    Engine::Services::Install(&device);
    Engine::Prefs::Use(std::make_unique<Engine::MemoryPrefsBackend>());
    backSub = GameController::OnBackAction.Subscribe([this] { ++backs; });

    Object* cam = Object::Create("Main Camera");
    cam->SetLocalPosition({0, 0, -10});
    cam->AddComponent<Engine::Camera>();
    Object* canvas = Object::Create("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    eventSystem = Object::Create("EventSystem")->AddComponent<Engine::EventSystem>();

    Object* audioObject = Object::Create("AudioManager");
    // The object stays inactive while its fields are filled, so that activation finds the source
    // and the clip name already in place.
    audioObject->SetActive(false);
    audio = audioObject->AddComponent<AudioManager>();
    audio->audioSource = audioObject->AddComponent<Engine::AudioSource>();
    audio->SFX_ButtonClick = "click";
    audioObject->SetActive(true);

    Object* gateObject = Object::Create("InputManager");
    gateObject->SetActive(false);
    gateObject->AddComponent<Engine::AudioSource>();
    gate = gateObject->AddComponent<InputManager>();
    // A clip name other than the manager's "click" lets a test tell which of the two played a
    // sound.
    gate->ClickSound = "gateclick";
    gate->eventSystem = eventSystem;
    gateObject->SetActive(true);

    root = Object::Create("GameController")->AddComponent<GameController>();

    // Centred on the canvas: screen (540, 960).
    Object* b = Object::Create("btnPlay", canvas);
    b->SetSizeDelta({300, 150});
    b->AddComponent<Engine::Image>();
    presses = b->AddComponent<PressCounter>();
    button = b->AddComponent<Engine::Button>();
    button->AddListener("OnPlay", [this] {
      if (InputManager::instance->canInput(0.5f, true)) ++accepted;
    });
    Frame();
  }
  void TearDown() override {
    // The event is static and its handler captures this fixture, so a subscription left behind
    // would call into a destroyed object in a later test.
    GameController::OnBackAction.Unsubscribe(backSub);
    Engine::Prefs::Close();
    Engine::Services::Install(nullptr);
  }

  void Frame() { scene.Step(HeadlessClock::kFrame); }
  void Frames(std::int64_t n) {
    for (std::int64_t i = 0; i < n; ++i) Frame();
  }
  // Turns seconds into whole steps of the fixed clock: 0.5 s is 30 frames.
  void Seconds(double s) { Frames(HeadlessClock::FramesFor(s)); }
  // A press and release on the button, delivered in the next frame.
  void Tap() {
    // Down and up are both queued before the step, so one frame carries the whole click. The down
    // is what PressCounter sees, and the completed click runs the button's listener.
    Engine::Input::QueuePointer({Engine::PointerAction::Down, {540, 960}, 0});
    Engine::Input::QueuePointer({Engine::PointerAction::Up, {540, 960}, 0});
    Frame();
  }
  // Queues no release, so calling it again acts like a held key. BackKeyUp must come between two
  // calls that are meant as separate presses.
  void BackKeyFrame() {
    Engine::Input::QueueKeyDown(Engine::Key::Back);
    Frame();
  }
  void BackKeyUp() {
    Engine::Input::QueueKeyUp(Engine::Key::Back);
    Frame();
  }
  void WaitUntilOpen() {
    // The limit of 600 frames, 10 s at 60 frames a second, turns a gate that never opens into a
    // failure instead of an endless loop.
    for (int i = 0; i < 600 && !InputManager::isTouchAvailable; ++i) Frame();
    ASSERT_TRUE(InputManager::isTouchAvailable);
  }
  // The invariant of the gate: the dispatcher is enabled exactly when touch is available, and the
  // reopen routine runs exactly when it is not. A closed gate without the routine would never open
  // by itself.
  void ExpectConsistent() {
    EXPECT_EQ(eventSystem->Enabled(), InputManager::isTouchAvailable);
    EXPECT_EQ(gate->IsRoutineRunning(kReopen), !InputManager::isTouchAvailable);
  }

  Platform::Headless::HeadlessDevice device;
  Engine::Scene scene;
  Engine::EventSystem* eventSystem = nullptr;
  AudioManager* audio = nullptr;
  InputManager* gate = nullptr;
  GameController* root = nullptr;
  PressCounter* presses = nullptr;
  Engine::Button* button = nullptr;
  int accepted = 0;
  int backs = 0;
  Engine::SubscriptionId backSub = 0;
};

}  // namespace

TEST_F(ScreensInputGate, AnAcceptedCanInputRefusesEveryOtherUntilItsDelayHasPassed) {
  struct Case {
    double after;  // seconds after the accepted call, on the exact clock
    bool accepted;
  };
  // The edge lies between frame 29 and frame 30: at 29/60 s the gate still refuses, and at 0.5 s
  // it accepts again.
  const Case cases[] = {{0, false}, {0.2, false}, {29.0 / 60.0, false}, {0.5, true}, {0.6, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.after);
    // The previous case leaves the gate closed, either by its first call or by an accepted second
    // one, so each case waits for a clean start.
    WaitUntilOpen();
    ASSERT_TRUE(gate->canInput(0.5f, true));
    ExpectConsistent();
    Seconds(c.after);
    EXPECT_EQ(gate->canInput(0.5f, true), c.accepted);
    ExpectConsistent();
  }
}

TEST_F(ScreensInputGate, AskingWithoutClosingLeavesTheGateAsItWas) {
  // With false as the second argument canInput only asks: it reports the state, starts no routine
  // and closes nothing.
  EXPECT_TRUE(gate->canInput(0.5f, false));
  EXPECT_TRUE(InputManager::isTouchAvailable);
  EXPECT_FALSE(gate->IsRoutineRunning(kReopen));
  gate->DisableTouchForDelay(0.5f);
  EXPECT_FALSE(gate->canInput(0.5f, false));
  Seconds(0.5);
  EXPECT_TRUE(gate->canInput(0.5f, false));
  ExpectConsistent();
}

TEST_F(ScreensInputGate, TheGateReopensTheDelayAfterTheLatestCloseWithTheDispatcherOffUntilThen) {
  struct Case {
    const char* what;
    float first;  // canInput's delay at t = 0; 0: the gate is left open
    double secondAt;
    float second;  // DisableTouchForDelay's delay
    double reopensAt;
  };
  // The latest close replaces the pending one instead of adding to it or keeping the longer.
  // Closing for 0.5 s at 0.3 s gives 0.8, and closing for 0.1 s at 0.3 s gives 0.4 although the
  // first close would have lasted until 1.0. A zero delay still closes the gate, for one frame.
  const Case cases[] = {
      {"a later close extends", 0.5f, 0.3, 0.5f, 0.8},
      {"a later, shorter close shortens", 1.0f, 0.3, 0.1f, 0.4},
      {"closing an open gate", 0, 0.3, 0.5f, 0.8},
      {"no delay opens in the next frame", 0.5f, 0.2, 0, 0.2 + 1.0 / 60.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WaitUntilOpen();
    const double t0 = Engine::Time::time();
    if (c.first > 0) {
      ASSERT_TRUE(gate->canInput(c.first, true));
    }
    Seconds(c.secondAt);
    gate->DisableTouchForDelay(c.second);
    EXPECT_FALSE(InputManager::isTouchAvailable);
    ExpectConsistent();
    // The 5 s limit ends the loop if the gate stays shut, and the time check below then fails.
    while (!InputManager::isTouchAvailable && Engine::Time::time() - t0 < 5) {
      Frame();
      ExpectConsistent();
    }
    // The tolerance is far smaller than a frame, so reopening one frame early or late fails.
    EXPECT_NEAR(Engine::Time::time() - t0, c.reopensAt, 1e-9);
  }
}

TEST_F(ScreensInputGate, NoPressReachesAnyHandlerWhileTheGateIsClosed) {
  gate->DisableTouchForDelay(0.5f);
  Tap();
  // The counter never asks the gate, so a zero here shows that the dispatcher itself holds presses
  // back, even from handlers without a check of their own.
  EXPECT_EQ(presses->downs, 0);
  EXPECT_EQ(accepted, 0);
  EXPECT_EQ(Engine::EventSystem::Current(), nullptr);
  WaitUntilOpen();
  EXPECT_EQ(presses->downs, 0);  // dropped, not delivered late
  Tap();
  EXPECT_EQ(presses->downs, 1);
  EXPECT_EQ(accepted, 1);
}

TEST_F(ScreensInputGate, TwoTapsAFifthOfASecondApartStartOneActionAndATapAfterTheDelayAnother) {
  Tap();
  EXPECT_EQ(accepted, 1);
  // Tap steps a frame of its own, so the wait is one frame shorter: 11 frames here and the twelfth
  // delivers the press at 0.2 s. The wait of 0.4 s below is cut in the same way.
  Seconds(0.2 - 1.0 / 60.0);
  Tap();  // delivered 0.2 s after the first
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(presses->downs, 1);  // the dispatcher was off: the second press reached nothing
  Seconds(0.4 - 1.0 / 60.0);
  Tap();  // 0.6 s after the first
  EXPECT_EQ(accepted, 2);
}

TEST_F(ScreensInputGate, TheBackKeyHeldDownGivesOneBackAction) {
  // A held key repeats its down notices; only the frame in which it went down counts.
  for (int i = 0; i < 90; ++i) BackKeyFrame();
  // The 90 frames last 1.5 s, longer than the gate stays shut, so it is the held key and not the
  // closed gate that keeps the count at one.
  EXPECT_EQ(backs, 1);
  EXPECT_TRUE(Engine::Log::Contains("back"));
  BackKeyUp();
  WaitUntilOpen();
  BackKeyFrame();
  EXPECT_EQ(backs, 2);
  EXPECT_FALSE(InputManager::isTouchAvailable);  // the back key closes the gate like a button
}

TEST_F(ScreensInputGate, ABackKeyShortlyAfterAnAcceptedPressIsDroppedNotQueued) {
  Tap();
  ASSERT_EQ(accepted, 1);
  Seconds(0.3 - 1.0 / 60.0);
  BackKeyFrame();  // 0.3 s after the press
  BackKeyUp();
  EXPECT_EQ(backs, 0);
  WaitUntilOpen();
  // Another second after the reopening would bring out a back action that had been stored instead
  // of dropped.
  Seconds(1);
  EXPECT_EQ(backs, 0);
  BackKeyFrame();
  EXPECT_EQ(backs, 1);
  // The gate the back key closed refuses a button press in its turn.
  Tap();
  EXPECT_EQ(accepted, 1);
}

TEST_F(ScreensInputGate, TheGateClickPlaysAtFullVolumeThroughItsOwnSourceOnlyWithSoundOn) {
  // Throws away whatever was played before, so that the counts below belong to the gate's clicks.
  device.TakeSounds();
  gate->GetObject()->GetComponent<Engine::AudioSource>()->volume = 1;
  gate->AddButtonTouchEffect();
  gate->AddButtonTouchEffect(button);
  auto sounds = device.TakeSounds();
  ASSERT_EQ(sounds.size(), 2u);
  for (const auto& s : sounds) {
    EXPECT_EQ(s.clip, "gateclick");
    EXPECT_FLOAT_EQ(s.volume, 1);
  }

  audio->ToggleSoundStatus(false);
  gate->AddButtonTouchEffect();
  gate->AddButtonTouchEffect(button);
  gate->AddButtonTouchEffect(nullptr);
  EXPECT_TRUE(device.TakeSounds().empty());

  // Without a manager the stored switch decides.
  Object::DestroyImmediate(audio->GetObject());
  gate->AddButtonTouchEffect();
  EXPECT_TRUE(device.TakeSounds().empty());
  // The stored switch runs against its name: 0 lets the click play, while the value left by
  // ToggleSoundStatus(false) keeps it silent. Reading it as a plain yes or no would turn the sound
  // the wrong way round.
  Engine::Prefs::SetInt("isSoundEnabled", 0);
  gate->AddButtonTouchEffect();
  EXPECT_EQ(device.TakeSounds().size(), 1u);
}

TEST_F(ScreensInputGate, ASecondGateOrRootRemovesItsOwnObject) {
  Object* second = Object::Create("SecondGate");
  second->AddComponent<InputManager>();
  Object* secondRoot = Object::Create("SecondRoot");
  secondRoot->AddComponent<GameController>();
  Frame();
  EXPECT_EQ(scene.FindRoot("SecondGate"), nullptr);
  EXPECT_EQ(scene.FindRoot("SecondRoot"), nullptr);
  EXPECT_EQ(InputManager::instance.Get(), gate);
  EXPECT_EQ(GameController::instance.Get(), root);
  EXPECT_EQ(Engine::Prefs::GetInt("LaunchCount", 0), 1);  // the leaving root counted nothing
  // After the duplicates are gone one key press must give one back action, so the first gate still
  // answers and the second no longer does.
  BackKeyFrame();
  EXPECT_EQ(backs, 1);
}

TEST_F(ScreensInputGate, TheRootCountsTheLaunchAndAsksForSixtyFramesASecond) {
  EXPECT_EQ(Engine::Prefs::GetInt("LaunchCount", 0), 1);
  EXPECT_EQ(root->getLaunchCount(), 1);
  EXPECT_EQ(Engine::Time::targetFrameRate(), 60);

  struct Case {
    const char* what;
    bool present;
    int stored;
    int after;
  };
  // Adding one to the largest int would overflow, which is undefined for signed numbers, so the
  // count has to stop there.
  const int top = std::numeric_limits<int>::max();
  const Case cases[] = {
      {"absent counts from 0", false, 0, 1},
      {"grows by one", true, 4, 5},
      {"a count at the top stays there", true, top, top},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::Prefs::DeleteKey("LaunchCount");
    // Reading without a stored value gives 1, whereas counting up starts from 0. In the absent
    // case both therefore end at 1.
    EXPECT_EQ(root->getLaunchCount(), 1);  // read with nothing stored
    if (c.present) Engine::Prefs::SetInt("LaunchCount", c.stored);
    root->UpdateLaunchFrequency();
    EXPECT_EQ(root->getLaunchCount(), c.after);
  }
}

TEST_F(ScreensInputGate, AGateThatGoesWhileClosedLeavesThePointerOpen) {
  gate->DisableTouchForDelay(0.5f);
  // The routine that would reopen the gate goes with its object, so destruction has to reopen it.
  // Otherwise the static flag and the dispatcher, which both outlive the gate, would stay shut.
  Object::DestroyImmediate(gate->GetObject());
  EXPECT_TRUE(InputManager::isTouchAvailable);
  EXPECT_TRUE(eventSystem->Enabled());
}
