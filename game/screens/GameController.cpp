#include "game/screens/GameController.h"

#include <algorithm>
#include <limits>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/services/DeviceServices.h"
#include "engine/ui/EventSystem.h"
#include "game/gameplay/GamePlay.h"
#include "game/savegame/GameDataManager.h"
#include "game/screens/InputManager.h"
#include "game/screens/Settings.h"
#include "game/screens/WindowTransition.h"
#include "game/services/HouseAds.h"
#include "game/services/LinkManager.h"
#include "game/services/TransManager.h"

namespace Zorvik::Plenthor {

namespace {
constexpr const char* kLaunchCountKey = "LaunchCount";
constexpr int kFrameRate = 60;
constexpr float kBackGateSeconds = 0.5f;

bool IsPlayScreenName(const std::string& name) {
  return name == "GamePlay" || name == "GamePlay_help" || name == "GamePlay_hex";
}

// A screen leaves with its removal transition when it has one, else at once.
void RemoveScreen(Engine::Object* screen) {
  if (screen && !ExtentionMethods::OnWindowRemove(screen)) Engine::Object::DestroyImmediate(screen);
}

Engine::Object* SceneCanvas() {
  Engine::Scene* scene = Engine::Scene::Current();
  return scene ? scene->FindRoot("Canvas") : nullptr;
}
}  // namespace

void GameController::Awake() {
  if (GameController* live = instance.Get(); live && live != this) {
    Engine::Object::Destroy(GetObject());
    return;
  }
  instance = this;
  if (!UICanvas) UICanvas = SceneCanvas();
}

void GameController::Start() {
  if (instance.Get() != this) return;  // a second root on its way out counts nothing
  UpdateLaunchFrequency();
  Engine::Time::SetTargetFrameRate(kFrameRate);
}

void GameController::Update() {
  // Only the frame in which the key goes down counts; a press while the gate is shut is dropped.
  if (!Engine::Input::GetKeyDown(Engine::Key::Back)) return;
  if (Zorvik::Plus::HouseAdCard::showing.Get()) return;  // the ad card takes the key itself
  InputManager* gate = InputManager::instance.Get();
  if (gate && gate->canInput(0.5f, true)) OnBackButtonPressed();
}

void GameController::PruneStack() {
  // A screen destroyed behind the stack's back leaves a dead handle; it is no longer open.
  WindowStack.erase(std::remove_if(WindowStack.begin(), WindowStack.end(),
                                   [](const Engine::Handle<Engine::Object>& h) { return !h.Get(); }),
                    WindowStack.end());
}

Engine::Object* GameController::InstantiateScreen(const std::string& name, Engine::Object* canvas) {
  // The copy's own Awake and OnEnable run inside Instantiate.
  Engine::Object* screen = Engine::Resources::Instantiate("UIScreens/" + name, canvas);
  if (!screen) return nullptr;
  screen->SetName(name);
  screen->SetLocalPosition({0, 0, 0});
  screen->SetLocalScale({1, 1, 1});
  screen->SetSizeDelta({0, 0});  // fills its anchors
  return screen;
}

const char* GameController::PlayScreenTemplate() {
  return GamePlay::GamePlayMode == GameMode::hexa ? "GamePlay_hex" : "GamePlay";
}

Engine::Object* GameController::SpawnPlayScreen() {
  Engine::Object* screen = SpawnUIScreen(PlayScreenTemplate(), true);
  if (screen) screen->SetName(kPlayScreenName);
  return screen;
}

Engine::Object* GameController::SpawnUIScreen(const std::string& name, bool doAddToStack) {
  PruneStack();
  // A play screen replaces whatever is on top (normally the main screen), with no transition.
  // This is no diagnostic pop: opening a game is the normal way out of the main screen.
  if (IsPlayScreenName(name) && !WindowStack.empty() && WindowStack.back().Get()->Name() == Zorvik::Plus::TransManager::kObjectName) {
    // The chooser is hidden, never replaced: it is there again for the next main screen.
    Engine::Object* chooser = WindowStack.back().Get();
    WindowStack.pop_back();
    if (auto* manager = chooser->GetComponent<Zorvik::Plus::TransManager>()) manager->CloseWindow();
  }
  if (IsPlayScreenName(name) && !WindowStack.empty()) {
    Engine::Object* replaced = WindowStack.back().Get();
    WindowStack.pop_back();
    Engine::Object::DestroyImmediate(replaced);
  }

  if (!UICanvas) UICanvas = SceneCanvas();
  Engine::Object* canvas = UICanvas.Get();
  if (!canvas) {
    Engine::Log::Error("no canvas to open " + name + " on");
    return nullptr;
  }
  Engine::Object* screen = InstantiateScreen(name, canvas);
  if (!screen) return nullptr;
  // Our tween facility needs no per-object preparation; the open transition starts from here.
  ExtentionMethods::OnWindowLoad(screen);
  screen->SetActive(true);
  if (doAddToStack) PushWindow(screen);
  return screen;
}

void GameController::PushWindow(Engine::Object* window) {
  if (!window) return;
  PruneStack();
  for (const auto& h : WindowStack)
    if (h.Get() == window) return;
  WindowStack.emplace_back(window);
  // A screen over the others takes the pointer: a press or a drag under it ends there (a
  // dragged piece goes home instead of waiting for a release the new screen would take).
  if (Engine::EventSystem* events = Engine::EventSystem::Current()) events->CancelPointers();
}

Engine::Object* GameController::PopWindow() {
  PruneStack();
  if (WindowStack.empty()) return nullptr;
  Engine::Object* top = WindowStack.back().Get();
  Engine::Log::Debug(top->Name() + "  pop");  // a diagnostic of the stack
  WindowStack.pop_back();
  return top;
}

Engine::Object* GameController::PeekWindow() const {
  for (auto it = WindowStack.rbegin(); it != WindowStack.rend(); ++it)
    if (Engine::Object* o = it->Get()) return o;
  return nullptr;
}

void GameController::RemoveWindow(const Engine::Object* window) {
  PruneStack();
  WindowStack.erase(std::remove_if(WindowStack.begin(), WindowStack.end(),
                                   [window](const Engine::Handle<Engine::Object>& h) { return h.Get() == window; }),
                    WindowStack.end());
}

bool GameController::BackIfOnTop(const Engine::Object* window) {
  if (!window || PeekWindow() != window) return false;
  OnBackButtonPressed();
  return true;
}

std::vector<std::string> GameController::WindowNames() const {
  std::vector<std::string> names;
  for (const auto& h : WindowStack)
    if (const Engine::Object* o = h.Get()) names.push_back(o->Name());
  return names;
}

void GameController::OnBackButtonPressed() { Back(true); }

void GameController::OnBackButtonPressedBeforeOpening() { Back(false); }

void GameController::Back(bool reopenMainScreen) {
  Engine::Log::Info("back");
  OnBackAction.Raise();
  PruneStack();
  if (Engine::Object* top = PeekWindow()) {
    const std::string name = top->Name();
    if (name == "MainScreen") {
      SpawnUIScreen("Quit-Confirm-Game", true);
      return;
    }
    if (name == "GamePlay") {
      SpawnUIScreen("Quit-Confirm-Play", true);
      return;
    }
    // A screen comes off the stack before it is removed: one destroyed at once would otherwise
    // leave a dead entry, and the next pop would take the screen below in its place.
    if (name == "GameOver") {
      PopWindow();
      RemoveScreen(top);
      if (Engine::Object* play = PopWindow()) Engine::Object::DestroyImmediate(play);
      SpawnUIScreen("MainScreen", true);
      return;
    }
    if (name == Zorvik::Plus::LinkManager::kObjectName || name == Zorvik::Plus::TransManager::kObjectName) {
      // The link window (part of the settings layer) and the language chooser live for the whole
      // run: they are only hidden.
      PopWindow();
      if (auto* link = top->GetComponent<Zorvik::Plus::LinkManager>()) link->CloseWindow();
      if (auto* chooser = top->GetComponent<Zorvik::Plus::TransManager>()) chooser->CloseWindow();
    } else if (name == "Settings-Screen-Main" || name == "Settings-Screen-GamePlay") {
      // The settings menus are scene objects that live for the whole run: they close and come
      // off the stack but are never destroyed.
      if (Zorvik::Plus::Settings* menu = top->GetComponent<Zorvik::Plus::Settings>()) menu->CloseMenu();
      PopWindow();
    } else {
      // Leaving the tutorial's confirmation or the tutorial itself ends the tutorial: a play
      // screen opened later must not wait for it, nor show its game or take back its moves.
      if (name == "Classic_HelpIntro_2" || name == "GamePlay_help") GameDataManager::isHelpRunning = 0;
      if (name == "GamePlay_help")
        if (GameDataManager* data = GameDataManager::instance.Get()) data->ResetGameData();
      PopWindow();
      RemoveScreen(top);
      // Backing out of the last screen must not leave the player on a blank canvas (the
      // tutorial's play screen, or a screen opened on its own): the main screen comes back.
      if (WindowStack.empty() && reopenMainScreen) SpawnUIScreen("MainScreen", true);
    }
  }
  if (InputManager* gate = InputManager::instance.Get()) gate->DisableTouchForDelay(kBackGateSeconds);
}

void GameController::RestartGamePlay() {
  Engine::Object* top = PopWindow();
  if (top && top->Name() == "GameOver") RemoveScreen(top);
}

bool GameController::isInternetAvailable() const {
  const Engine::NetworkReachability r = Engine::Services::Device().Reachability();
  return r == Engine::NetworkReachability::ViaLocalAreaNetwork || r == Engine::NetworkReachability::ViaCarrierDataNetwork;
}

void GameController::UpdateLaunchFrequency() {
  const int stored = Engine::Prefs::GetInt(kLaunchCountKey, 0);
  // A count at the top of the range (a tampered store) stays there instead of wrapping negative.
  const int next = stored < std::numeric_limits<int>::max() ? stored + 1 : stored;
  Engine::Prefs::SetInt(kLaunchCountKey, next);
}

int GameController::getLaunchCount() const { return Engine::Prefs::GetInt(kLaunchCountKey, 1); }

}  // namespace Zorvik::Plenthor
