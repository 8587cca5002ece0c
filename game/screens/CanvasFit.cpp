/*
 * Chooses, once at start, which side of the reference layout the canvas scaler follows, by
 * comparing height-to-width ratios. Start fills the scaler handle before SetCanvasBySize reads it;
 * while that handle is empty the call changes nothing.
 */
#include "game/screens/CanvasFit.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/services/DeviceServices.h"

namespace Zorvik::Plenthor {

void CanvasFit::Start() {
  GameCanvas = GetObject()->GetComponent<Engine::CanvasScaler>();
  SetCanvasBySize();
}

void CanvasFit::SetCanvasBySize() {
  Engine::CanvasScaler* scaler = GameCanvas.Get();
  if (!scaler) return;
  const Engine::Vec2 screen = Engine::Services::Device().ScreenSize();
  const Engine::Vec2 reference = scaler->referenceResolution;
  // The ratios need a width: 0 / 0 would make every comparison false and pick a side by accident.
  if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0) || !std::isfinite(screen.x) ||
      !std::isfinite(screen.y)) {
    Engine::Log::Info("CanvasFit: the screen has no size; the canvas keeps its match");
    return;
  }
  SystemNum = screen.y / screen.x;
  CanvasNum = reference.y / reference.x;
  // A 1536 x 2048 screen gives 1.33 against 1.78 for a 1080 x 1920 reference, so height is
  // matched. Equal ratios go to width.
  if (SystemNum < CanvasNum)
    SetMatch1();
  else
    SetMatch0();
}

void CanvasFit::SetMatch1() {
  if (Engine::CanvasScaler* scaler = GameCanvas.Get()) scaler->matchWidthOrHeight = 1;
}

void CanvasFit::SetMatch0() {
  if (Engine::CanvasScaler* scaler = GameCanvas.Get()) scaler->matchWidthOrHeight = 0;
}

}  // namespace Zorvik::Plenthor
