#include "game/screens/MainScreen.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/data/Prefs.h"
#include "game/gameplay/GamePlay.h"
#include "game/screens/ButtonGate.h"
#include "game/screens/GameController.h"
#include "game/screens/SettingsContent.h"
#include "game/services/Analytics.h"
#include "game/services/TransManager.h"

namespace Zorvik::Plenthor {

namespace {
constexpr double kMenuDelaySeconds = 0.1;
}  // namespace

void MainScreen::Start() {
  if (GameController* root = GameController::instance.Get()) root->PushWindow(GetObject());
}

void MainScreen::Update() {
  Engine::Object* note = storeNote.Get();
  if (!note) return;
  const bool show = !Engine::Prefs::KeepsChanges();
  if (note->ActiveSelf() != show) note->SetActive(show);
}

void MainScreen::RemapReferences(const Engine::CloneMap& map) { map.Remap(storeNote); }

void MainScreen::OnEnable() {
  Invoke("EnableSettingsMenu", kMenuDelaySeconds, [this] { EnableSettingsMenu(); });
}

void MainScreen::OnDisable() {
  CancelInvoke("EnableSettingsMenu");
  DisableSettingsMenu();
}

void MainScreen::EnableSettingsMenu() {
  const GameController* root = GameController::instance.Get();
  if (root && root->PeekWindow() != GetObject()) return;
  SettingsContent::ShowMenu(&SettingsContent::settings_main);
}

void MainScreen::DisableSettingsMenu() { SettingsContent::HideMenu(&SettingsContent::settings_main); }

// The flag keys are spelled as stored by every released version: "Before" for classic and
// timer, "before" for plus and bomb. Plus and bomb click only when they go straight to play.
void MainScreen::OnPlayClassicButtonPressed() {
  if (LaunchMode(GameMode::classic, "Classic_playedBefore", "Classic_HelpIntro", true)) NewEvent("Classic");
}

void MainScreen::OnPlayTimerButtonPressed() {
  if (LaunchMode(GameMode::timer, "Timer_playedBefore", "timerModeIntroScreen", true)) NewEvent("Time");
}

void MainScreen::OnPlayHexaButtonPressed() { LaunchMode(GameMode::hexa, nullptr, nullptr, true); }

void MainScreen::OnPlayPlusButtonPressed() {
  if (LaunchMode(GameMode::plus, "Plus_playedbefore", "PlusModeIntroScreen", false)) NewEvent("Plus");
}

void MainScreen::OnPlayBombPressed() {
  if (LaunchMode(GameMode::bomb, "Bomb_playedbefore", "BombModeIntroScreen", false)) NewEvent("Bomb");
}

void MainScreen::NewEvent(const std::string& Mode) { Zorvik::Plus::PrimaryAnalytics::GuardedReport("Start", Mode, 1.0); }

bool MainScreen::LaunchMode(GameMode mode, const char* flagKey, const char* introScreen, bool clickEveryTime) {
  if (!PassInputGate(0.5f)) return false;
  const bool hasIntro = flagKey && introScreen;
  // Any non-zero value counts as set, whatever wrote it.
  const bool playedBefore = !hasIntro || Engine::Prefs::GetInt(flagKey, 0) != 0;
  if (clickEveryTime || playedBefore) PlayClick();
  GamePlay::GamePlayMode = mode;
  GameController* root = GameController::instance.Get();
  if (!root) return true;
  if (!hasIntro || playedBefore) {
    root->SpawnPlayScreen();
    return true;  // this screen is gone now
  }
  // Set once the introduction opens: backing out of it still skips it next time. The settings
  // menu is left as it is: the introduction covers it, and the way back finds it there.
  root->SpawnUIScreen(introScreen, true);
  Engine::Prefs::SetInt(flagKey, 1);
  return true;
}

void MainScreen::BtnTrans() {
  Engine::Scene* scene = Engine::Scene::Current();
  Engine::Object* canvas = scene ? scene->FindRoot("Canvas") : nullptr;
  Engine::Object* chooser = canvas ? canvas->FindChild("TranslationManager") : nullptr;
  if (!chooser) return;
  chooser->SetAsLastSibling();
  // The chooser goes on the window stack, so that back closes it before anything else.
  if (auto* manager = chooser->GetComponent<Zorvik::Plus::TransManager>())
    manager->UIShow();
  else if (Engine::Object* popup = chooser->FindChild("Popup"))
    popup->SetActive(true);
}

}  // namespace Zorvik::Plenthor
