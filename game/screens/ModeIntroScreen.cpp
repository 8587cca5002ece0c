#include "game/screens/ModeIntroScreen.h"

#include "game/gameplay/GamePlay.h"
#include "game/screens/ButtonGate.h"
#include "game/screens/GameController.h"

namespace Zorvik::Plenthor {

void ModeIntroScreen::OnPlayButtonPressed() {
  if (!PassInputGate(0.5f)) return;
  PlayClick();
  GameController* root = GameController::instance.Get();
  if (!root) return;
  const GameMode chosen = mode;  // the back action may take this screen away at once
  // The introduction leaves first, so the play screen replaces the main screen under it.
  root->OnBackButtonPressed();
  GamePlay::GamePlayMode = chosen;
  root->SpawnPlayScreen();
}

}  // namespace Zorvik::Plenthor
