#pragma once
// The game-over screen: opened over the play screen at the end of a game, it shows the score, the
// best score and why the game ended, and offers home, close, retry and share. A finished game is
// never resumed: the saved game is discarded as soon as this screen exists.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameMode.h"

namespace Zorvik::Plenthor {

class GameOver : public Engine::Component {
public:
  Engine::Handle<Engine::Text> txtScore, txtBestScore, txtGameOverReason;
  GameMode mode = GameMode::classic;

  void OnEnable() override;
  void Start() override;
  void RemapReferences(const Engine::CloneMap& map) override;

  void setScore(GameMode GamePlayMode, int score, int bestScore, const std::string& reason);

  void OnHomeButtonPressed();
  void OnCloseButtonPressed();
  // A new game of the same mode on the same play screen.
  void OnRetryButtonPressed();
  void OnShareButtonPressed();
  void OnLeaderboardButtonPressed();
};

}  // namespace Zorvik::Plenthor
