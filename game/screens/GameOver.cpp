#include "game/screens/GameOver.h"

#include "engine/core/Object.h"
#include "engine/data/Localization.h"
#include "game/board/BlockTrayManager.h"
#include "game/savegame/GameDataManager.h"
#include "game/screens/ButtonGate.h"
#include "game/screens/GameController.h"
#include "game/services/IAD.h"
#include "game/services/ShareManager.h"

namespace Zorvik::Plenthor {

namespace {
void SetLabel(const Engine::Handle<Engine::Text>& label, const std::string& text) {
  if (Engine::Text* t = label.Get()) t->SetText(text);
}

void BackAction() {
  if (GameController* root = GameController::instance.Get()) root->OnBackButtonPressed();
}
}  // namespace

void GameOver::OnEnable() {
  // Quitting the app from here must start on the main screen, not in the finished game.
  if (GameDataManager* data = GameDataManager::instance.Get()) data->ResetGameData();
}

void GameOver::Start() {
  // Already on the stack from its opening; a second push is refused.
  GameController* root = GameController::instance.Get();
  if (root) root->PushWindow(GetObject());
  // Each game-over screen offers the loaded interstitial (without one nothing shows), unless a
  // retry or home already took the screen away: a card would then cover the next game.
  const bool onTop = root && root->PeekWindow() == GetObject() && !GetObject()->IsDestroying();
  if (Zorvik::Plus::IAD* ads = Zorvik::Plus::IAD::IADs.Get(); ads && onTop) ads->ShowInterstitialAd();
}

void GameOver::RemapReferences(const Engine::CloneMap& map) {
  map.Remap(txtScore);
  map.Remap(txtBestScore);
  map.Remap(txtGameOverReason);
}

void GameOver::setScore(GameMode GamePlayMode, int score, int bestScore, const std::string& reason) {
  mode = GamePlayMode;
  SetLabel(txtScore, std::to_string(score));
  // The same words as the play screen's best score, from the localization table.
  SetLabel(txtBestScore, Engine::Localization::Format("TxtBestNum", {std::to_string(bestScore)}));
  SetLabel(txtGameOverReason, reason);
}

void GameOver::OnHomeButtonPressed() {
  if (!PassInputGate(0.5f)) return;
  PlayClick();
  BackAction();
}

void GameOver::OnCloseButtonPressed() {
  if (!PassInputGate(0.5f)) return;
  PlayClick();
  BackAction();
}

void GameOver::OnRetryButtonPressed() {
  if (!PassInputGate(0.5f)) return;
  PlayClick();
  if (BlockTrayManager* tray = BlockTrayManager::instance.Get()) tray->ResetGame();
  if (GameController* root = GameController::instance.Get()) root->RestartGamePlay();
}

void GameOver::OnShareButtonPressed() {
  if (!PassInputGate(0.5f)) return;
  PlayClick();
  if (Zorvik::Plus::ShareManager* share = Zorvik::Plus::ShareManager::instance.Get()) share->ShareImg();
}

void GameOver::OnLeaderboardButtonPressed() {
  if (!PassInputGate(0.5f)) return;
  PlayClick();
}

}  // namespace Zorvik::Plenthor
