#pragma once
// Something the UI draws on its object's rectangle, tinted by its colour; raycastTarget says
// whether the rectangle catches the pointer. What it draws is behind setters, so that every change
// moves the draw stamp (engine/core/DrawStamp.h).
#include "engine/core/Component.h"
#include "engine/core/DrawStamp.h"
#include "engine/core/Math.h"

namespace Engine {

class Graphic : public Component {
public:
  bool raycastTarget = true;

  const Color& GetColor() const { return color_; }
  void SetColor(Color c) { DrawStamp::Change(color_, c); }
  void SetAlpha(float a) { SetColor({color_.r, color_.g, color_.b, a}); }
  void SetRaycastTarget(bool on) { raycastTarget = on; }

private:
  Color color_{1, 1, 1, 1};
};

}  // namespace Engine
