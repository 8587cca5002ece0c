#pragma once
// Fits the canvas to the screen's shape: a screen relatively wider than the reference layout
// (a tablet) matches its height, a taller one (most phones) its width, so the layout is never cut.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/CanvasScaler.h"

namespace Zorvik::Plenthor {

class CanvasFit : public Engine::Component {
public:
  Engine::Handle<Engine::CanvasScaler> GameCanvas;
  float SystemNum = 0;  // screen height / width, in pixels
  float CanvasNum = 0;  // reference height / width

  void Start() override;

  // Decides from the screen's current size. A screen with no area (a minimised window) or a
  // reference with none tells nothing: the last match stays.
  void SetCanvasBySize();
  void SetMatch1();
  void SetMatch0();
};

}  // namespace Zorvik::Plenthor
