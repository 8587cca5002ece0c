#pragma once
// The leaderboard card of the main menu: the best score of each mode, as stored, read each time
// the card opens.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameMode.h"

namespace Zorvik::Plenthor {

class LeaderboardCard : public Engine::Component {
public:
  struct Row {
    GameMode mode = GameMode::classic;
    Engine::Handle<Engine::Text> score;
  };
  std::vector<Row> rows;

  void OnEnable() override;
  void RemapReferences(const Engine::CloneMap& map) override;
};

}  // namespace Zorvik::Plenthor
