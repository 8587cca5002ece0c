#include "app/app/App.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/app/MainScene.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Localization.h"
#include "engine/data/Prefs.h"
#include "engine/services/Analytics.h"
#include "engine/services/DataFolder.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/MainLoopQueue.h"
#include "game/content/AssetPath.h"

namespace Tessera {

App::App(AppOptions options) : options_(std::move(options)) {}

App::~App() {
  if (scene_) Quit();
}

void App::Start() {
  if (scene_) return;
  if (options_.seed) Engine::Random::Seed(*options_.seed);
  // Empty: $TESSERA_ASSETS, else the folder beside the program (the content's one rule).
  Zorvik::Plenthor::Content::SetAssetsDir(options_.assetsDir);
  if (!Engine::Localization::LoadFile(Zorvik::Plenthor::Content::AssetPath("localization.tsv")))
    Engine::Log::Error("localization table missing or unreadable in " + Zorvik::Plenthor::Content::AssetsDir());
  // Answers posted for an earlier run belong to its scene and its clock.
  Engine::MainLoopQueue::Clear();
  Engine::Analytics::Local().SetFolder(options_.dataDir);
  // Reminders that fell due while the game was not running are delivered before the game
  // cancels the rest.
  Engine::LocalNotifications::Open();
  Engine::DataFolder::Set(options_.dataDir);
  scene_ = std::make_unique<Engine::Scene>();
  hasFocus_ = true;
  BuildMainScene();
  Engine::Log::Info("Tessera started");
}

void App::Step(double seconds) {
  if (!scene_) return;
  scene_->Step(seconds);
  // The outside services' answers of this frame, on the main loop.
  Engine::MainLoopQueue::RunDue();
  // Reminders fall due by the wall clock, also while the app is in the background.
  Engine::LocalNotifications::DeliverDue();
  // What the frame changed is on the disk by its end, in one transaction; a frame that changed
  // nothing writes nothing. A store that refuses writes is tried again a little later.
  Engine::Prefs::FlushWhenDue(Engine::Time::unscaledTime());
}

void App::Focus(bool hasFocus) {
  if (!scene_) return;
  hasFocus_ = hasFocus;
  scene_->BroadcastFocus(hasFocus);
  // An app without the focus may be ended at any moment, without another word.
  Engine::Prefs::Flush();
}

void App::Pause(bool paused) {
  if (!scene_) return;
  scene_->BroadcastPause(paused);
  Engine::Prefs::Flush();
}

void App::Quit() {
  if (!scene_) return;
  if (hasFocus_) Focus(false);
  scene_.reset();
  Engine::MainLoopQueue::Clear();
  if (!Engine::Prefs::Flush()) Engine::Log::Error("the store could not be written at the end of the run");
}

void App::Kill() {
  if (!scene_) return;
  scene_->EndWithoutNotices();
  scene_.reset();
  Engine::MainLoopQueue::Clear();
}

std::string UserDataDir() {
  namespace fs = std::filesystem;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "tessera").string();
  if (const char* home = std::getenv("HOME"); home && *home) return (fs::path(home) / ".local" / "share" / "tessera").string();
  return "tessera-data";
}

std::string StoreFilePath(const std::string& dataDir) {
  namespace fs = std::filesystem;
  const fs::path dir = dataDir.empty() ? fs::path(UserDataDir()) : fs::path(dataDir);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) Engine::Log::Error("cannot create the data folder " + dir.string() + ": " + ec.message());
  return (dir / "tessera.db").string();
}

}  // namespace Tessera
