#include "game/screens/InputManager.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/media/AudioSource.h"
#include "game/presentation/AudioManager.h"

namespace Zorvik::Plenthor {

namespace {
constexpr const char* kReopenRoutine = "EnbaleTouchAfterDelay";
}  // namespace

void InputManager::Awake() {
  if (InputManager* live = instance.Get(); live && live != this) {
    Engine::Object::Destroy(GetObject());
    return;
  }
  instance = this;
  // A new gate is a new start of the process: whatever the last one left closed is open again.
  isTouchAvailable = true;
  SetEventSystemEnabled(true);
}

void InputManager::OnDestroy() {
  // Its reopen goes with it; a gate that is gone must not leave the UI locked.
  if (instance.Get() == this && !isTouchAvailable) EnableTouch();
}

void InputManager::RemapReferences(const Engine::CloneMap& map) { map.Remap(eventSystem); }

bool InputManager::canInput(float delay, bool disableOnAvailable) {
  const bool wasOpen = isTouchAvailable;
  if (wasOpen && disableOnAvailable) DisableTouchForDelay(delay);
  return wasOpen;
}

void InputManager::DisableTouchForDelay(float delay) {
  isTouchAvailable = false;
  SetEventSystemEnabled(false);
  StopRoutine(kReopenRoutine);
  // A gate on its way out can start nothing; with no reopen pending it must stay open.
  if (!StartRoutine(EnbaleTouchAfterDelay(delay), kReopenRoutine).IsRunning()) EnableTouch();
}

void InputManager::EnableTouch() {
  isTouchAvailable = true;
  SetEventSystemEnabled(true);
}

Engine::Routine InputManager::EnbaleTouchAfterDelay(float delay) {
  // A delay that is no number or below zero would keep the gate shut for good.
  const double seconds = std::isfinite(delay) && delay > 0 ? static_cast<double>(delay) : 0.0;
  co_await Engine::WaitForSeconds(seconds);
  EnableTouch();
}

void InputManager::AddButtonTouchEffect() {
  const AudioManager* audio = AudioManager::instance();
  const bool soundOn = audio ? audio->isSoundEnabled : AudioManager::StoredSoundIsOn();
  if (!soundOn) return;
  if (auto* source = GetObject()->GetComponent<Engine::AudioSource>()) source->PlayOneShot(ClickSound, 1.0f);
}

void InputManager::AddButtonTouchEffect(Engine::Button* /*button*/) { AddButtonTouchEffect(); }

void InputManager::SetEventSystemEnabled(bool enabled) {
  if (Engine::EventSystem* es = eventSystem.Get()) es->SetEnabled(enabled);
}

}  // namespace Zorvik::Plenthor
