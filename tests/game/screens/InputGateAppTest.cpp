/*
 * Starts the app through the shared test world and checks the gate, the sound manager and the root
 * as the main scene wires them. Each test starts the app and steps a frame before it looks at the
 * singletons. The tests that span several launches end one with Quit or a preference flush, call
 * Restart and fetch the singletons again, so that only stored values, the music switch and the
 * launch count, link one start to the next.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/EventSystem.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/BackgroundMusic.h"
#include "game/screens/GameController.h"
#include "game/screens/InputManager.h"
#include "tests/support/TestWorld.h"

using namespace Zorvik::Plenthor;

// The gate, the sound and the root as the main scene builds them.
using ScreensInputGateApp = Tessera::Testing::TestWorld;

TEST_F(ScreensInputGateApp, TheMainSceneWiresTheGateTheSoundAndTheRoot) {
  StartApp();
  Frames(1);
  for (const char* name : {"AudioManager", "BackgroundMusic", "InputManager", "GameController"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(scene().FindRoot(name), nullptr);
  }

  AudioManager* audio = AudioManager::instance();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->GetObject()->Name(), "AudioManager");
  EXPECT_EQ(audio->audioSource.Get(), audio->GetObject()->GetComponent<Engine::AudioSource>());
  EXPECT_EQ(audio->SFX_ButtonClick, "click");
  EXPECT_EQ(audio->SFX_BlockPlace, "place");
  EXPECT_EQ(audio->SFX_GameOver, "gameover");
  EXPECT_TRUE(audio->isSoundEnabled);
  EXPECT_TRUE(audio->isMusicEnabled);

  // A fresh install plays the music, quietly and in a loop.
  EXPECT_TRUE(device.musicPlaying);
  EXPECT_EQ(device.musicClip, "music");
  EXPECT_FLOAT_EQ(device.musicVolume, 0.35f);
  EXPECT_TRUE(device.musicLoop);

  InputManager* gate = InputManager::instance.Get();
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->ClickSound, "click");
  Engine::Object* dispatcher = scene().FindRoot("EventSystem");
  ASSERT_NE(dispatcher, nullptr);
  // The gate has to hold the scene's own dispatcher, because closing the gate works by switching
  // off the dispatcher it refers to.
  EXPECT_EQ(gate->eventSystem.Get(), dispatcher->GetComponent<Engine::EventSystem>());
  EXPECT_NE(gate->GetObject()->GetComponent<Engine::AudioSource>(), nullptr);
  EXPECT_TRUE(InputManager::isTouchAvailable);

  ASSERT_NE(GameController::instance.Get(), nullptr);
  EXPECT_EQ(Engine::Time::targetFrameRate(), 60);
  EXPECT_EQ(GameController::instance->getLaunchCount(), 1);
}

TEST_F(ScreensInputGateApp, TheBackKeyClosesTheScenesDispatcherUntilTheGateReopens) {
  StartApp();
  Frames(1);
  int backs = 0;
  const auto sub = GameController::OnBackAction.Subscribe([&backs] { ++backs; });
  Engine::Input::QueueKeyDown(Engine::Key::Back);
  // The queued key is delivered inside this frame, so both the back action and the closed
  // dispatcher are already visible after a single step.
  Frames(1);
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(Engine::EventSystem::Current(), nullptr);
  Seconds(0.5);
  EXPECT_NE(Engine::EventSystem::Current(), nullptr);
  // The handler holds a reference to the local counter while the event is static, so it must be
  // removed before the test returns.
  GameController::OnBackAction.Unsubscribe(sub);
}

TEST_F(ScreensInputGateApp, MusicSwitchedOffStaysOffAtTheNextStart) {
  StartApp();
  Frames(1);
  AudioManager::instance()->ToggleMusicStatus(false);
  EXPECT_FALSE(device.musicPlaying);
  app->Quit();
  Restart();
  // A whole second of frames also catches music that would begin some time after the start.
  Frames(60);
  EXPECT_FALSE(device.musicPlaying);
  AudioManager::instance()->ToggleMusicStatus(true);
  EXPECT_TRUE(device.musicPlaying);
}

TEST_F(ScreensInputGateApp, EveryStartCountsOneLaunchAndOpensTheGate) {
  StartApp();
  Frames(1);
  EXPECT_EQ(GameController::instance->getLaunchCount(), 1);
  app->Quit();
  Restart();
  Frames(1);
  EXPECT_EQ(GameController::instance->getLaunchCount(), 2);

  // The process dies while the gate is shut; the next start begins with it open.
  ASSERT_TRUE(InputManager::instance->canInput(0.5f, true));
  Engine::Prefs::Flush();
  Restart();
  // Checked before the test steps another frame, so the start itself must have reset the static
  // flag rather than a delay that ran out.
  EXPECT_TRUE(InputManager::isTouchAvailable);
  Frames(1);
  EXPECT_NE(Engine::EventSystem::Current(), nullptr);
  EXPECT_EQ(GameController::instance->getLaunchCount(), 3);
}
