/*
 * Keeps a window's active flag and its owner's place on the window stack in step, toggling the
 * window rather than creating or destroying it.
 */
#include "game/screens/KeptWindow.h"

#include "game/screens/ButtonGate.h"
#include "game/screens/GameController.h"

namespace Zorvik::Plenthor::KeptWindow {

bool IsOpen(const Engine::Object* window) { return window && window->ActiveSelf(); }

bool Open(Engine::Object* owner, Engine::Object* window) {
  if (!window) return false;
  window->SetActive(true);
  if (GameController* root = GameController::instance.Get()) root->PushWindow(owner);
  return true;
}

void Close(Engine::Object* owner, Engine::Object* window) {
  if (window) window->SetActive(false);
  if (GameController* root = GameController::instance.Get()) root->RemoveWindow(owner);
}

void OnCloseButton(Engine::Object* owner, Engine::Object* window) {
  // Asked before the gate, so a press on a hidden window neither shuts the gate nor clicks.
  if (!IsOpen(window)) return;
  if (!PassInputGate(0.5f)) return;
  PlayClick();
  GameController* root = GameController::instance.Get();
  // With another screen on top, the back action would act on that one instead.
  if (!root || !root->BackIfOnTop(owner)) Close(owner, window);
}

}  // namespace Zorvik::Plenthor::KeptWindow
