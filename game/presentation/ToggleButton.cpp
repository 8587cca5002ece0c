#include "game/presentation/ToggleButton.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/flow/Tween.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectUtility.h"

namespace Zorvik::Plenthor {

void ToggleButton::Start() {
  if (const Engine::Image* knob = btnToggleGraphics.Get()) btnToggleGraphicsPosition = knob->GetObject()->AnchoredPosition();
  if (!trackImage) trackImage = GetObject()->GetComponent<Engine::Image>();
  SetKnobX(KnobX());
}

void ToggleButton::RemapReferences(const Engine::CloneMap& map) {
  map.Remap(btnToggleGraphics);
  map.Remap(trackImage);
}

float ToggleButton::Reach() const { return std::fabs(btnToggleGraphicsPosition.x); }

float ToggleButton::KnobX() const {
  const Engine::Image* knob = btnToggleGraphics.Get();
  return knob ? knob->GetObject()->AnchoredPosition().x : 0.0f;
}

bool ToggleButton::IsSliding() const { return Engine::Tween::IsTweening(GetObject()); }

void ToggleButton::SetKnobX(float x) {
  Engine::Image* knob = btnToggleGraphics.Get();
  if (!knob) return;
  Engine::Object* o = knob->GetObject();
  o->SetAnchoredPosition({x, o->AnchoredPosition().y});
  if (Engine::Image* track = trackImage.Get()) track->SetSprite(x >= 0 ? trackOnSprite : trackOffSprite);
}

float ToggleButton::ClampKnob() {
  const float reach = Reach();
  const float x = std::clamp(KnobX(), -reach, reach);
  SetKnobX(x);
  return x;
}

void ToggleButton::SlideKnobTo(float x) {
  // The slide is a value ramp owned by this switch, so that the track follows the knob on the way
  // and a stop of this object's tweens ends it.
  Engine::Tween::Stop(GetObject());
  // The easing stops a hair short of its end; the knob rests exactly there.
  Engine::Tween::Value(this, KnobX(), x, kSlideSeconds, [this](float v) { SetKnobX(v); }).OnComplete([this, x] {
    SetKnobX(x);
  });
}

void ToggleButton::PlaceKnob(bool on) {
  Engine::Tween::Stop(GetObject());
  // The end itself, not the knob's mirror: a knob caught mid-slide would stay mid-track.
  const float reach = Reach() > 0 ? Reach() : std::fabs(KnobX());
  SetKnobX(on ? reach : -reach);
}

void ToggleButton::OnPointerClick(Engine::PointerEventData&) {
  const float x = ClampKnob();
  const float reach = Reach();
  SlideKnobTo(x >= 0 ? -reach : reach);
  OnToggleStatusChanged(x < 0);
}

void ToggleButton::OnBeginDrag(Engine::PointerEventData&) {
  // The finger takes the knob from a slide still under way.
  Engine::Tween::Stop(GetObject());
  dragStartedOn_ = KnobOn();
}

void ToggleButton::OnPointerCancel(Engine::PointerEventData& eventData) {
  if (!eventData.dragging) return;  // a press alone moved nothing
  const float reach = Reach();
  SlideKnobTo(CancelledDragEndsOn() ? reach : -reach);
}

void ToggleButton::OnDrag(Engine::PointerEventData& eventData) {
  Engine::Vec2 local;
  if (!Engine::RectUtility::ScreenPointToLocalPointInRectangle(GetObject(), eventData.position, Engine::Camera::Main(), local))
    return;
  const float reach = Reach();
  SetKnobX(std::clamp(local.x, -reach, reach));
}

void ToggleButton::OnEndDrag(Engine::PointerEventData&) {
  const float x = ClampKnob();
  const float reach = Reach();
  SlideKnobTo(x >= 0 ? reach : -reach);
  OnToggleStatusChanged(x >= 0);
}

}  // namespace Zorvik::Plenthor
