#include "game/screens/LeaderboardCard.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/data/Prefs.h"

namespace Zorvik::Plenthor {

void LeaderboardCard::OnEnable() {
  for (Row& row : rows) {
    Engine::Text* text = row.score.Get();
    if (!text) continue;
    // A tampered store may hold anything: a negative best is no score at all.
    const int best = Engine::Prefs::GetInt(ScoreKey(ScoreKind::best, row.mode), 0);
    text->SetText(std::to_string(best > 0 ? best : 0));
  }
}

void LeaderboardCard::RemapReferences(const Engine::CloneMap& map) {
  for (Row& row : rows) map.Remap(row.score);
}

}  // namespace Zorvik::Plenthor
