#pragma once
// The play screen's controller: the current mode for the whole process, the running game's score,
// the screen's resources (sprites, sounds, colours, hexagonal lines, time bar) and the drag state.
// Everything else reaches the play screen through GamePlay::instance.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/BombModedetails.h"
#include "game/board/RowColumnData.h"
#include "game/gameplay/GameMode.h"

namespace Zorvik::Plenthor {

class GamePlay : public Engine::Component {
public:
  static inline Engine::Handle<GamePlay> instance;
  static inline GameMode GamePlayMode = GameMode::classic;

  Engine::Handle<Engine::Text> txtScore, txtBestScore, txtGameOverReason;
  Engine::Handle<Engine::Object> sampleBlock;
  Engine::Color blockColor{0.77f, 0.82f, 0.87f, 1};
  int Score = 0;
  int BestScore = 0;
  std::string SFX_BlockPlace, SFX_GameOver;
  std::vector<std::string> SFX_blast, SFX_SingleLine, SFX_DoubleLine, SFX_MultiLine;
  std::vector<BombModedetails> bombPlacingDetails;
  int TotalMoves = 0;
  std::string dynamiteImage;
  std::string blockImage;
  std::vector<std::string> blockSprite;
  std::vector<RowColumnData> column1List, column2List;
  Engine::Handle<Engine::Object> Timer;
  int TimerValue = 120;
  int TotalTimerValue = 120;
  std::vector<Engine::Color> ThemeColors;  // [0] dark, [1] light empty-cell colour
  Engine::Handle<Engine::Button> btnUndo;
  UpcomingBlockFillMode upcomingBlockFillMode = UpcomingBlockFillMode::AddNewOnAnyUse;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void RemapReferences(const Engine::CloneMap& map) override;

  void OnThemeChangedEvent(bool isDarkTheme);
  void EnableSettingsMenu();
  void DisableSettingsMenu();

  // The mode's best score through the localized "TxtBestNum".
  void ShowBestScore();

  Engine::Image* BarImage() const { return barImage_.Get(); }

private:
  Engine::Handle<Engine::Image> barImage_;
  Engine::SubscriptionId subscription_ = 0;
};

}  // namespace Zorvik::Plenthor
