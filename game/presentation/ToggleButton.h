#pragma once
// The game's on/off switch: a track with a knob at its left end (off) or its right end (on). A tap
// sends the knob to the other end; a drag moves it along the track and the release sends it to
// the nearer end. Either way the new state is reported to the subclass at once, while the knob
// slides there over 0.5 s. The switch keeps no on/off member: its state is the knob's side, and
// the track shows it by its colour.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerCancelHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Image.h"

namespace Zorvik::Plenthor {

class ToggleButton : public Engine::Component,
                     public Engine::IPointerClickHandler,
                     public Engine::IBeginDragHandler,
                     public Engine::IDragHandler,
                     public Engine::IEndDragHandler,
                     public Engine::IPointerCancelHandler {
public:
  static constexpr double kSlideSeconds = 0.5;

  Engine::Handle<Engine::Image> btnToggleGraphics;  // the knob
  Engine::Vec2 btnToggleGraphicsPosition;           // the knob's resting place, taken at start
  // The track, on this object; its sprite follows the knob's side.
  Engine::Handle<Engine::Image> trackImage;
  std::string trackOnSprite = "switch_track_on", trackOffSprite = "switch_track_off";

  void Start() override;
  void RemapReferences(const Engine::CloneMap& map) override;

  void OnPointerClick(Engine::PointerEventData& eventData) override;
  void OnBeginDrag(Engine::PointerEventData& eventData) override;
  void OnDrag(Engine::PointerEventData& eventData) override;
  void OnEndDrag(Engine::PointerEventData& eventData) override;
  // The pointer taken away mid-drag (the gate closed, a screen opened, the focus went): no
  // report, and the knob goes back to the end it stands for.
  void OnPointerCancel(Engine::PointerEventData& eventData) override;

  // The new state, true = on, reported by every tap and release.
  virtual void OnToggleStatusChanged(bool /*status*/) {}

  float KnobX() const;
  // The end the knob is at or closest to: the right end is on.
  bool KnobOn() const { return KnobX() >= 0; }
  bool IsSliding() const;

protected:
  // The knob at the end for `on` at once, any slide stopped.
  void PlaceKnob(bool on);
  // Where a knob whose drag was taken away goes: the side it was dragged from.
  virtual bool CancelledDragEndsOn() const { return dragStartedOn_; }

private:
  // X: the distance of either end from the middle.
  float Reach() const;
  void SetKnobX(float x);
  // The knob's x clamped to the track and put there; the x.
  float ClampKnob();
  void SlideKnobTo(float x);

  bool dragStartedOn_ = false;
};

}  // namespace Zorvik::Plenthor
