/*
 * Keeps the game paused while its dialog is enabled and on the window stack. Enabling takes the
 * pause through HoldPlay; the stack check in Update or the disabling, whichever comes first, gives
 * it back. The OK path discards the saved game first, then works down the stack from the dialog to
 * the play screen and puts a main screen in its place.
 */
#include "game/screens/QuitconfirmPlay.h"

#include "engine/core/Object.h"
#include "game/board/BlockTrayManager.h"
#include "game/gameplay/GamePlay.h"
#include "game/savegame/GameDataManager.h"
#include "game/screens/ButtonGate.h"
#include "game/screens/GameController.h"

namespace Zorvik::Plenthor {

void QuitconfirmPlay::OnEnable() { HoldPlay(true); }

void QuitconfirmPlay::OnDisable() { HoldPlay(false); }

void QuitconfirmPlay::Update() {
  if (!holding_) return;
  const GameController* root = GameController::instance.Get();
  // With no controller there is no stack to look at, so the pause lasts until OnDisable.
  if (!root) return;
  for (const auto& window : root->WindowStack)
    if (window.Get() == GetObject()) return;
  HoldPlay(false);
}

void QuitconfirmPlay::HoldPlay(bool hold) {
  // Update and OnDisable may both release one hold; the second call ends here, so the game gets a
  // single release.
  if (holding_ == hold) return;
  holding_ = hold;
  if (GamePlay* play = GamePlay::instance.Get()) play->TogglePauseGame(PauseReason::QuitConfirmation, hold);
}

void QuitconfirmPlay::OnOkButtonPressed() {
  if (!PassInputGate(0.5f)) return;
  PlayClick();
  if (BlockTrayManager* tray = BlockTrayManager::instance.Get()) tray->ResetGame();
  // The next start shows the main screen, not the game given up.
  if (GameDataManager* data = GameDataManager::instance.Get()) data->ResetGameData();
  GameController* root = GameController::instance.Get();
  if (!root) return;
  root->OnBackButtonPressed();  // removes this dialog
  Engine::Object* below = root->PeekWindow();
  if (below && below->Name() == "MainScreen") return;  // the back action already brought it back
  // Popped before the main screen is pushed, so it does not stay beneath it. Any other screen
  // found here leaves play null and stays on the stack.
  Engine::Object* play = below && below->Name() == "GamePlay" ? root->PopWindow() : nullptr;
  root->SpawnUIScreen("MainScreen", true);
  if (play) Engine::Object::DestroyImmediate(play);
}

void QuitconfirmPlay::OnCloseButtonPressed() {
  if (!PassInputGate(0.5f)) return;
  PlayClick();
  if (GameController* root = GameController::instance.Get()) root->OnCloseButtonPressed();
}

}  // namespace Zorvik::Plenthor
