/*
 * Presses and drags become a fraction of the track's width, which SetNormalizedValue turns into a
 * value and passes through SetValue to Set. Set clamps, stores, moves the visuals and then
 * notifies. SetRange changes the limits without going through Set, so it redraws but raises no
 * event. The visuals follow from the value through anchors alone.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectUtility.h"

namespace Engine {

Slider::Slider(const Slider& other)
    : Component(other),
      IPointerDownHandler(other),
      IDragHandler(other),
      fillRect(other.fillRect),
      handleRect(other.handleRect),
      interactable(other.interactable),
      value_(other.value_),
      minValue_(other.minValue_),
      maxValue_(other.maxValue_) {}

void Slider::SetValue(float v) { Set(v, true); }

void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  if (std::isnan(v)) return;
  const float clamped = std::clamp(v, minValue_, maxValue_);
  // A drag that stays on one value, or runs on past an end of the track, stops here and raises
  // nothing.
  if (clamped == value_) return;
  value_ = clamped;
  UpdateVisuals();
  // Raised last, so a listener that reads Value() or the visuals finds them already up to date.
  if (notify) onValueChanged.Raise(value_);
}

void Slider::SetRange(float minValue, float maxValue) {
  if (std::isnan(minValue) || std::isnan(maxValue)) return;
  minValue_ = minValue;
  // std::clamp needs its lower bound not above its upper one: SetRange(5, 2) gives the range 5 to
  // 5, and the value becomes 5.
  maxValue_ = std::max(minValue, maxValue);
  value_ = std::clamp(value_, minValue_, maxValue_);
  UpdateVisuals();
}

float Slider::NormalizedValue() const {
  const float range = maxValue_ - minValue_;
  return range > 0 ? Clamp01((value_ - minValue_) / range) : 0;
}

void Slider::SetNormalizedValue(float t) {
  if (std::isnan(t)) return;
  SetValue(Lerp(minValue_, maxValue_, Clamp01(t)));
}

void Slider::UpdateVisuals() {
  const float t = NormalizedValue();
  if (Object* fill = fillRect.Get()) {
    fill->SetAnchorMin({0, fill->AnchorMin().y});
    fill->SetAnchorMax({t, fill->AnchorMax().y});
  }
  if (Object* handle = handleRect.Get()) {
    handle->SetAnchorMin({t, handle->AnchorMin().y});
    handle->SetAnchorMax({t, handle->AnchorMax().y});
  }
}

void Slider::SetFromPointer(Vec2 screen) {
  if (!interactable || !IsActiveAndEnabled()) return;
  // The track is the rectangle the handle (else the fill) moves along: its parent's.
  const Object* track = nullptr;
  if (const Object* h = handleRect.Get()) track = h->Parent();
  if (!track)
    if (const Object* f = fillRect.Get()) track = f->Parent();
  if (!track) return;
  const Canvas* canvas = GetObject()->Root()->GetComponent<Canvas>();
  Vec2 local;
  if (!RectUtility::ScreenPointToLocalPointInRectangle(track, screen, canvas ? canvas->RenderCamera() : nullptr,
                                                       local))
    return;
  const float width = track->RectSize().x;
  // Written as a negation so that a NaN width is turned away along with zero and negative ones.
  if (!(width > 0)) return;
  // Local x counts from the pivot, so the left edge is subtracted: with RectMin().x at -100 and a
  // width of 200, local x 50 gives 150 / 200 = 0.75.
  SetNormalizedValue((local.x - track->RectMin().x) / width);
}

void Slider::OnPointerDown(PointerEventData& eventData) { SetFromPointer(eventData.position); }

void Slider::OnDrag(PointerEventData& eventData) { SetFromPointer(eventData.position); }

void Slider::RemapReferences(const CloneMap& map) {
  map.Remap(fillRect);
  map.Remap(handleRect);
}

}  // namespace Engine
