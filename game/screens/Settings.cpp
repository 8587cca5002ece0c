/*
 * Moves a settings menu between closed and open, keeping its flag, button sprite, panel animation,
 * place on the window stack and hold on the game's pause in step. OpenMenu does the opening
 * itself, while the button handlers close by asking the root for its back action, which leads to
 * CloseMenu. OnDisable is the abrupt way out: it undoes the same things at once, without the close
 * animation. isMenuOpened and pausedPlay_ carry the state between these calls, and the sprite is
 * drawn from the flag, so the flag has to change first.
 */
#include "game/screens/Settings.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/media/Animator.h"
#include "game/board/BlockTrayManager.h"
#include "game/gameplay/GamePlay.h"
#include "game/savegame/GameDataManager.h"
#include "game/screens/ButtonGate.h"
#include "game/screens/GameController.h"
#include "game/services/RandomAppsManager.h"
#include "game/services/ShareManager.h"

namespace Zorvik::Plus {

using Plenthor::GameController;
using Plenthor::GamePlay;
using Plenthor::PassInputGate;
using Plenthor::PlayClick;

// The sprite fields are plain names, so the three handles are what a copied menu has to turn to
// its own objects.
void Settings::RemapReferences(const Engine::CloneMap& map) {
  map.Remap(MenuButtonImage);
  map.Remap(SettingContent);
  map.Remap(AppsSlot);
}

void Settings::OnDisable() {
  // A menu hidden with its screen (the game it was over ended, a resume replaced the main screen)
  // closes on the spot: it must not come back open, off the stack, or keep the game paused.
  HoldPlayPause(false);
  // The pause is released above this test, so it ends even if the menu already counts as closed.
  if (!isMenuOpened) return;
  isMenuOpened = false;
  ShowButtonSprite();
  if (Engine::Object* content = SettingContent.Get()) content->SetActive(false);
  if (RandomAppsManager* apps = RandomAppsManager::Instance.Get()) apps->RandomAppsHide();
  LeaveStack();
}

// Compares objects, not names; an empty handle on the stack gives null and so cannot match this
// menu.
bool Settings::IsOnStack() const {
  const GameController* root = GameController::instance.Get();
  if (!root) return false;
  return std::any_of(root->WindowStack.begin(), root->WindowStack.end(),
                     [this](const Engine::Handle<Engine::Object>& h) { return h.Get() == GetObject(); });
}

// A menu on top goes through PopWindow; one with another window above it is taken out by
// RemoveWindow, so that the pop does not hit the wrong window.
void Settings::LeaveStack() const {
  GameController* root = GameController::instance.Get();
  if (!root) return;
  if (root->PeekWindow() == GetObject()) {
    root->PopWindow();
    return;
  }
  root->RemoveWindow(GetObject());
}

// Reads isMenuOpened, so callers set the flag before calling.
void Settings::ShowButtonSprite() const {
  if (Engine::Image* image = MenuButtonImage.Get()) image->SetSprite(isMenuOpened ? MenuOpenedSprite : MenuClosedSprite);
}

void Settings::PlayState(const char* state) const {
  if (Engine::Animator* animator = GetObject()->GetComponent<Engine::Animator>()) animator->Play(state);
}

// Repeated calls with the same value do nothing, so CloseMenu followed by OnDisable releases the
// pause once. For a menu opened over a game, the calls true, false, false reach TogglePauseGame as
// true, false. The flag changes before the game is looked up, so a release after the game has gone
// still clears it.
void Settings::HoldPlayPause(bool hold) {
  if (hold == pausedPlay_) return;
  pausedPlay_ = hold;
  GamePlay* play = GamePlay::instance.Get();
  if (!play) return;
  play->TogglePauseGame(Plenthor::PauseReason::SettingsMenu, hold);
}

void Settings::OnMenuButtonPressed() {
  if (!PassInputGate(kMenuButtonGateSeconds)) return;
  PlayClick();
  if (isMenuOpened) {
    if (GameController* root = GameController::instance.Get()) root->OnBackButtonPressed();
  } else {
    OpenMenu();
  }
}

void Settings::OnOutsideMenuPressed() {
  if (!PassInputGate(0.5f)) return;
  if (!isMenuOpened) return;
  if (GameController* root = GameController::instance.Get()) root->OnBackButtonPressed();
}

void Settings::OpenMenu() {
  isMenuOpened = true;
  ShowButtonSprite();
  if (Engine::Object* content = SettingContent.Get()) content->SetActive(true);
  PlayState(kOpenState);
  GameController* root = GameController::instance.Get();
  // The top must be read before PushWindow below: afterwards it is this menu, and the screen it
  // was opened over can no longer be told from it.
  const Engine::Object* top = root ? root->PeekWindow() : nullptr;
  // Both play screens answer to this name, the hexagonal one included.
  if (top && top->Name() == "GamePlay") HoldPlayPause(true);
  if (root) root->PushWindow(GetObject());
  if (RandomAppsManager* apps = RandomAppsManager::Instance.Get()) {
    if (Engine::Object* slot = AppsSlot.Get()) {
      // The apps row is shared through Instance, so the menu being opened takes it into its own
      // slot. Stretching comes after the new parent is set, since it is that parent the row has to
      // fill.
      Engine::Object* row = apps->GetObject();
      row->SetParent(slot, false);
      row->StretchToParent();
    }
    apps->RandomShowCtrl();
  }
}

// Leaves the window stack alone, unlike OnDisable: called outside the back action, it would leave
// the menu listed there.
void Settings::CloseMenu() {
  PlayClick();
  isMenuOpened = false;
  ShowButtonSprite();
  // The close state hides the panel at its end.
  PlayState(kCloseState);
  if (RandomAppsManager* apps = RandomAppsManager::Instance.Get()) apps->RandomAppsHide();
  // Whatever closed the menu, the game under it runs again.
  HoldPlayPause(false);
}

void Settings::OnLeaderBoardButtonPressed() {
  if (!PassInputGate(0.5f)) return;
  PlayClick();
  Engine::Log::Info("Leaderboard stuff goes here..");
  // The menu is not closed first; true asks the root to track the new screen, where
  // OpenScreenFromTemplate passes false.
  if (GameController* root = GameController::instance.Get()) root->SpawnUIScreen("LeaderboardScreen", true);
}

void Settings::OnAchievementsButtonPressed() {
  if (!PassInputGate(0.5f)) return;
  PlayClick();
  Engine::Log::Info("Achievement stuff goes here..");
}

void Settings::OnAboutButtonPressed() {
  if (!PassInputGate(0.5f)) return;
  PlayClick();
  Engine::Log::Info("About stuff goes here..");
  if (GameController* root = GameController::instance.Get()) root->SpawnUIScreen("AboutScreen", true);
}

void Settings::OnShareTextButtonPressed() {
  if (!PassInputGate(0.5f)) return;
  PlayClick();
  if (Zorvik::Plus::ShareManager* share = Zorvik::Plus::ShareManager::instance.Get()) share->ShareString();
}

void Settings::OnHomeButtonPressed() {
  if (!PassInputGate(0.5f)) return;
  PlayClick();
  GameController* root = GameController::instance.Get();
  if (!root) return;
  // The first back uses up the open menu, so the second one reaches the screen under it; with one
  // call the player would just see the menu close.
  root->OnBackButtonPressed();
  root->OnBackButtonPressed();
}

void Settings::OnRestartButtonPressed() {
  if (!PassInputGate(0.5f)) return;
  PlayClick();
  // Back comes first so that the menu has left the stack and given up its pause before the tray,
  // the saved data and the time are reset.
  if (GameController* root = GameController::instance.Get()) root->OnBackButtonPressed();
  if (Plenthor::BlockTrayManager* tray = Plenthor::BlockTrayManager::instance.Get()) tray->ResetGame();
  if (Plenthor::GameDataManager* data = Plenthor::GameDataManager::instance.Get()) data->ResetGameData();
  if (GamePlay* play = GamePlay::instance.Get()) play->resettime();
}

}  // namespace Zorvik::Plus
