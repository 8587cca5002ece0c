#pragma once
// Something the UI draws on its object's rectangle. Plain data for the renderer; raycastTarget
// says whether the rectangle catches the pointer.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class Graphic : public Component {
public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  void SetColor(Color c) { color = c; }
  void SetAlpha(float a) { color.a = a; }
  void SetRaycastTarget(bool on) { raycastTarget = on; }
};

}  // namespace Engine
