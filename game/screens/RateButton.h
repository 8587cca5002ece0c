#pragma once
// The rate button of the main menu: opens the rating request, without asking the input gate
// (so it answers even just after another press), but never a second request over the first.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace Zorvik::Plenthor {

class RateButton : public Engine::Component {
public:
  Engine::Handle<Engine::Button> btnRate;

  void Start() override;
  void RemapReferences(const Engine::CloneMap& map) override;

  void OnRateButtonPressed();
};

}  // namespace Zorvik::Plenthor
