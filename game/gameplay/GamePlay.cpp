#include "game/gameplay/GamePlay.h"

#include "engine/core/Object.h"
#include "engine/data/Localization.h"
#include "engine/data/Prefs.h"
#include "game/presentation/ThemeManager.h"
#include "game/savegame/GameDataManager.h"

namespace Zorvik::Plenthor {

void GamePlay::Awake() {
  if (!instance) instance = this;  // a destroyed controller counts as absent
}

void GamePlay::OnEnable() {
  subscription_ = Engine::SubscribeMember(ThemeManager::OnThemeChangedEvent, this, &GamePlay::OnThemeChangedEvent);
}

void GamePlay::OnDisable() {
  ThemeManager::OnThemeChangedEvent.Unsubscribe(subscription_);
  DisableSettingsMenu();
}

void GamePlay::RemapReferences(const Engine::CloneMap& map) {
  map.Remap(txtScore);
  map.Remap(txtBestScore);
  map.Remap(txtGameOverReason);
  map.Remap(sampleBlock);
  map.Remap(Timer);
  map.Remap(btnUndo);
}

void GamePlay::ShowBestScore() {
  if (Engine::Text* t = txtBestScore.Get()) t->text = Engine::Localization::Format("TxtBestNum", {std::to_string(BestScore)});
}

void GamePlay::Start() {
  const std::string mode = ModeName(GamePlayMode);
  BestScore = Engine::Prefs::GetInt("bestscore_" + mode, 0);
  ShowBestScore();
  EnableSettingsMenu();
  if (GamePlayMode == GameMode::timer) {
    if (Engine::Object* bar = Timer.Get()) {
      barImage_ = bar->GetComponent<Engine::Image>();
      if (bar->Parent()) bar->Parent()->SetActive(true);
    }
  } else if (Engine::Object* bar = Timer.Get(); bar && bar->Parent()) {
    bar->Parent()->SetActive(false);
  }
  const ThemeManager* theme = ThemeManager::instance();
  OnThemeChangedEvent(theme ? theme->isDarkTheme : true);
  const GameDataManager* data = GameDataManager::instance.Get();
  if (Engine::Button* undo = btnUndo.Get())
    undo->GetObject()->SetActive(data && !data->lastMoveData.empty() && GamePlayMode != GameMode::bomb);
}

void GamePlay::OnThemeChangedEvent(bool isDarkTheme) {
  if (ThemeColors.size() >= 2) blockColor = ThemeColors[isDarkTheme ? 0 : 1];
}

// The settings layer comes with the settings menus; until it exists there is nothing to show.
void GamePlay::EnableSettingsMenu() {}
void GamePlay::DisableSettingsMenu() {}

}  // namespace Zorvik::Plenthor
