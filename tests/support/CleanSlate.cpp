// Every test starts from the same process-wide state, whatever ran before it and in whatever
// order: the engine's generator, input queues, log, screen, services, store and language, the
// content's assets folder, the game's static instances, flags and events (the clock starts again
// with each new scene), and the Thai word breaker's dictionary. Fixtures set up only what their
// own test needs on top of it.
#include <gtest/gtest.h>

#include "engine/core/DrawStamp.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/data/Localization.h"
#include "engine/data/Prefs.h"
#include "engine/services/Ads.h"
#include "engine/services/Analytics.h"
#include "engine/services/DataFolder.h"
#include "engine/services/DeviceServices.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/MainLoopQueue.h"
#include "game/board/BlockManager.h"
#include "game/board/BlockTrayManager.h"
#include "game/board/ExtraManager.h"
#include "game/content/AssetPath.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/ParticleManager.h"
#include "game/gameplay/Recover.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/GameBlockColors.h"
#include "game/presentation/ThemeManager.h"
#include "game/savegame/GameDataManager.h"
#include "game/screens/GameController.h"
#include "game/screens/InputManager.h"
#include "game/services/HouseAds.h"
#include "game/services/LinkManager.h"
#include "game/services/NotificationConfig.h"
#include "game/services/IAD.h"
#include "game/services/RAD.h"
#include "game/services/BAD.h"
#include "game/services/RandomAppsManager.h"
#include "game/services/ShareManager.h"
#include "game/services/TakeShot.h"
#include "game/services/TransManager.h"
#ifdef TESSERA_GLES
#include "platform/gles/ThaiWords.h"
#endif

namespace {

constexpr std::uint32_t kTestSeed = 20240601u;

void ResetEngine() {
  Engine::Log::SetEcho(false);
  Engine::Log::SetEchoDebug(false);
  Engine::Log::Clear();
  Engine::Random::Seed(kTestSeed);
  Engine::Input::Reset();
  Engine::DrawStamp::Reset();
  Engine::Screen::SetSize(1080, 1920);
  Engine::Services::Install(nullptr);
  Engine::Analytics::Install(nullptr, nullptr);
  Engine::Analytics::Local().Reset();
  Engine::DataFolder::Set("");
  Engine::MainLoopQueue::Clear();
  Engine::Ads::Install(nullptr);
  Engine::LocalNotifications::Reset();
  Engine::Prefs::Close();
  Engine::Prefs::ResetKeeper();
  Engine::Localization::Reset();
  Engine::Localization::OnLanguageChanged.Clear();
#ifdef TESSERA_GLES
  Platform::Gles::ThaiWords::Reset();
#endif
}

void ResetGame() {
  using namespace Zorvik::Plenthor;
  Content::SetAssetsDir("");
  GamePlay::instance.Reset();
  GamePlay::GamePlayMode = GameMode::classic;
  BlockManager::instance.Reset();
  BlockTrayManager::instance.Reset();
  ExtraManager::instance.Reset();
  Recover::Instance.Reset();
  ParticleManager::Instance.Reset();
  GameBlockColors::instance.Reset();
  ThemeManager::_instance.Reset();
  ThemeManager::OnThemeChangedEvent.Clear();
  AudioManager::_instance.Reset();
  AudioManager::OnSoundStatusChangedEvent.Clear();
  AudioManager::OnMusicStatusChangedEvent.Clear();
  GameDataManager::instance.Reset();
  Zorvik::Plus::HouseAdNetwork::Shared().Reset();
  Zorvik::Plus::HouseAdCard::showing.Reset();
  Zorvik::Plus::RAD::RADs.Reset();
  Zorvik::Plus::IAD::IADs.Reset();
  Zorvik::Plus::BAD::BADs.Reset();
  Zorvik::Plus::HouseBanner::shown.Reset();
  Zorvik::Plus::TakeShot::Instance.Reset();
  Zorvik::Plus::ShareManager::instance.Reset();
  GameDataManager::isHelpRunning = 0;
  GameDataManager::PlayFromLastStatus = false;
  GameDataManager::ActivingLastSession = false;
  InputManager::instance.Reset();
  InputManager::isTouchAvailable = true;
  GameController::instance.Reset();
  GameController::OnBackAction.Clear();
  Zorvik::Plus::TransManager::instance.Reset();
  Zorvik::Plus::TransManager::runLanguage.clear();
  Zorvik::Plus::NotificationConfig::Reset();
  Zorvik::Plus::LinkManager::instance.Reset();
  Zorvik::Plus::RandomAppsManager::Instance.Reset();
}

class CleanSlate : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& /*test*/) override {
    ResetEngine();
    ResetGame();
  }
};

// Registered before main runs, so that it holds for every test of the program.
const bool kRegistered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new CleanSlate);
  return true;
}();

}  // namespace
