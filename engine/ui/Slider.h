#pragma once
// A value between minValue and maxValue shown by a fill rectangle and a handle, laid out from
// the normalised value along x: the fill spans from its parent's left edge to the value, the
// handle sits on it. Pressing or dragging over the slider's track sets the value when interactable.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"

namespace Engine {

class Object;

class Slider : public Component, public IPointerDownHandler, public IDragHandler {
public:
  Slider() = default;
  // Settings and value; the listeners stay with the original, as they belong to whoever subscribed.
  Slider(const Slider& other);

  Handle<Object> fillRect;
  Handle<Object> handleRect;
  bool interactable = true;
  // Raised with the new value whenever SetValue (or the pointer) changes it.
  Event<float> onValueChanged;

  float Value() const { return value_; }
  float MinValue() const { return minValue_; }
  float MaxValue() const { return maxValue_; }
  // Clamped to [minValue, maxValue]; notifies only when the value changes. NaN is ignored.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // A maximum below the minimum is raised to it; the value is clamped again, without notice.
  void SetRange(float minValue, float maxValue);
  // (value − min) / (max − min); 0 for an empty range.
  float NormalizedValue() const;
  void SetNormalizedValue(float t);
  // Puts the fill and the handle where the value says.
  void UpdateVisuals();

  void OnEnable() override { UpdateVisuals(); }
  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void RemapReferences(const CloneMap& map) override;

private:
  void Set(float v, bool notify);
  void SetFromPointer(Vec2 screen);

  float value_ = 0;
  float minValue_ = 0;
  float maxValue_ = 1;
};

}  // namespace Engine
