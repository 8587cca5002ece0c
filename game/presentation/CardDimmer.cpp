/*
 * On enabling and at every late update, the image's alpha is computed afresh from the card's
 * current scale.
 */
#include "game/presentation/CardDimmer.h"

#include <algorithm>
#include <cmath>

namespace Zorvik::Plenthor {

void CardDimmer::Awake() { image_ = GetObject()->GetComponent<Engine::Image>(); }

void CardDimmer::Follow() {
  Engine::Image* image = image_.Get();
  if (!image) return;
  const Engine::Object* shown = card.Get();
  const float scale = shown && shown->ActiveInHierarchy() ? shown->LocalScale().x : 0.0f;
  // A NaN would pass through clamp, so a non-finite scale counts as 0; 1.2 counts as 1.
  const float grown = std::isfinite(scale) ? std::clamp(scale, 0.0f, 1.0f) : 0.0f;
  image->SetAlpha(fullOpacity * grown);
}

}  // namespace Zorvik::Plenthor
