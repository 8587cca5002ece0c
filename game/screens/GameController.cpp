#include "game/screens/GameController.h"

#include <limits>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/data/Prefs.h"
#include "game/screens/InputManager.h"

namespace Zorvik::Plenthor {

namespace {
constexpr const char* kLaunchCountKey = "LaunchCount";
constexpr int kFrameRate = 60;
}  // namespace

void GameController::Awake() {
  if (GameController* live = instance.Get(); live && live != this) {
    Engine::Object::Destroy(GetObject());
    return;
  }
  instance = this;
}

void GameController::Start() {
  if (instance.Get() != this) return;  // a second root on its way out counts nothing
  UpdateLaunchFrequency();
  Engine::Time::SetTargetFrameRate(kFrameRate);
}

void GameController::Update() {
  // Only the frame in which the key goes down counts; a press while the gate is shut is dropped.
  if (!Engine::Input::GetKeyDown(Engine::Key::Back)) return;
  InputManager* gate = InputManager::instance.Get();
  if (gate && gate->canInput(0.5f, true)) OnBackButtonPressed();
}

void GameController::OnBackButtonPressed() {
  Engine::Log::Info("back");
  OnBackAction.Raise();
}

void GameController::UpdateLaunchFrequency() {
  const int stored = Engine::Prefs::GetInt(kLaunchCountKey, 0);
  // A count at the top of the range (a tampered store) stays there instead of wrapping negative.
  const int next = stored < std::numeric_limits<int>::max() ? stored + 1 : stored;
  Engine::Prefs::SetInt(kLaunchCountKey, next);
}

int GameController::getLaunchCount() const { return Engine::Prefs::GetInt(kLaunchCountKey, 1); }

}  // namespace Zorvik::Plenthor
