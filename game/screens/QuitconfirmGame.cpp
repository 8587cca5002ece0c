#include "game/screens/QuitconfirmGame.h"

#include "engine/core/Log.h"
#include "engine/services/DeviceServices.h"
#include "game/screens/ButtonGate.h"
#include "game/screens/GameController.h"

namespace Zorvik::Plenthor {

void QuitconfirmGame::OnOkButtonPressed() {
  if (!PassInputGate(0.5f)) return;
  PlayClick();
  // The quit waits on this dialog, which its removal keeps alive a little longer than that.
  Invoke("QuitGame", kQuitDelaySeconds, [this] { QuitGame(); });
  if (GameController* root = GameController::instance.Get()) root->OnBackButtonPressed();
}

void QuitconfirmGame::OnCloseButtonPressed() {
  if (!PassInputGate(0.5f)) return;
  PlayClick();
  if (GameController* root = GameController::instance.Get()) root->OnCloseButtonPressed();
}

void QuitconfirmGame::QuitGame() {
  Engine::Log::Info("Quitting Game..");
  Engine::Services::Device().Quit();
}

}  // namespace Zorvik::Plenthor
