#include "game/tutorial/IntroAndHelpScreen.h"

#include "game/gameplay/GamePlay.h"
#include "game/savegame/GameDataManager.h"
#include "game/screens/ButtonGate.h"
#include "game/screens/GameController.h"

namespace Zorvik::Plenthor {

namespace {

// The back action takes this screen away, at once or after its removal transition; the screen
// that follows opens right after it, so the main screen is not brought back under it.
void Leave(GameController& root) { root.OnBackButtonPressedBeforeOpening(); }

// Every way into a normal game clears the tutorial's flag first: with it set, the controller
// would hand its placements to a tutorial the screen does not have.
void OpenGame(GameController& root) {
  GameDataManager::isHelpRunning = 0;
  root.SpawnPlayScreen();
}

void OpenModeGame(GameMode mode) {
  if (!PassInputGate(0.5f)) return;
  GameController* root = GameController::instance.Get();
  if (!root) return;
  PlayClick();
  Leave(*root);
  GamePlay::GamePlayMode = mode;
  OpenGame(*root);
}

}  // namespace

// The steps of each operation run in the order given; the order of the click and the back action
// differs between them on purpose and is kept.

void IntroAndHelpScreen::OnOkClick() {
  if (!PassInputGate(0.5f)) return;
  GameController* root = GameController::instance.Get();
  if (!root) return;
  PlayClick();
  Leave(*root);
  GameDataManager::isHelpRunning = 1;
  root->SpawnUIScreen("Classic_HelpIntro_2", true);
}

void IntroAndHelpScreen::OnTutorialClick() {
  if (!PassInputGate(0.5f)) return;
  GameController* root = GameController::instance.Get();
  if (!root) return;
  Leave(*root);
  PlayClick();
  GameDataManager::isHelpRunning = 1;
  root->SpawnUIScreen("GamePlay_help", true);
}

void IntroAndHelpScreen::OnhelpComplete() {
  if (!PassInputGate(0.5f)) return;
  GameController* root = GameController::instance.Get();
  if (!root) return;
  PlayClick();
  Leave(*root);
  OpenGame(*root);
}

void IntroAndHelpScreen::OnTimerModeIntroScreen() { OpenModeGame(GameMode::timer); }
void IntroAndHelpScreen::OnPlusModeIntroScreen() { OpenModeGame(GameMode::plus); }
void IntroAndHelpScreen::OnBombModeIntroScreen() { OpenModeGame(GameMode::bomb); }

void IntroAndHelpScreen::OnClickSkip() {
  if (!PassInputGate(0.5f)) return;
  GameController* root = GameController::instance.Get();
  if (!root) return;
  Leave(*root);
  OpenGame(*root);
  PlayClick();
}

}  // namespace Zorvik::Plenthor
