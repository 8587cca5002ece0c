#pragma once
// Dims the screen under a card that grows out of nothing and shrinks back (the announcement at a
// game's end): the image's opacity follows the card's scale, so the dimming comes and goes with
// the card, whatever starts, stops or resets the card's tween. It never takes a press.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace Zorvik::Plenthor {

class CardDimmer : public Engine::Component {
public:
  Engine::Handle<Engine::Object> card;
  float fullOpacity = 0.7f;  // with the card at its full size: as a dialog's back layer

  void Awake() override;
  void OnEnable() override { Follow(); }
  void LateUpdate() override { Follow(); }
  void RemapReferences(const Engine::CloneMap& map) override {
    map.Remap(card);
    map.Remap(image_);
  }

private:
  void Follow();
  Engine::Handle<Engine::Image> image_;
};

}  // namespace Zorvik::Plenthor
