#include "game/screens/RateButton.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/screens/GameController.h"

namespace Zorvik::Plenthor {

void RateButton::Start() {
  if (Engine::Button* button = btnRate.Get()) button->Bind("OnRateButtonPressed", this, &RateButton::OnRateButtonPressed);
}

void RateButton::RemapReferences(const Engine::CloneMap& map) { map.Remap(btnRate); }

void RateButton::OnRateButtonPressed() {
  GameController* root = GameController::instance.Get();
  if (!root) return;
  // A double tap would otherwise stack two requests, the second under the first one's answer.
  for (const std::string& name : root->WindowNames())
    if (name == "ReviewScreen") {
      Engine::Log::Info("RateButton: the rating request is open already");
      return;
    }
  root->SpawnUIScreen("ReviewScreen", true);
}

}  // namespace Zorvik::Plenthor
