#pragma once
// A screen-space canvas drawn by a camera: the root of a UI tree. Every frame (at the input step,
// and on demand) it sizes itself to the screen in reference pixels and sits planeDistance in front
// of its camera, scaled so that its units land on screen pixels exactly as the camera maps them.
// Without any camera it falls back to screen pixels as world units, centred on the screen.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace Engine {

class Camera;

class Canvas : public Component {
public:
  Canvas() = default;
  Canvas(const Canvas& other);  // settings only; the frame hook belongs to the original

  Handle<Camera> worldCamera;  // null: Camera::Main()
  float planeDistance = 100;

  // The camera the canvas is drawn by (worldCamera, else the main camera); may be null.
  Camera* RenderCamera() const;
  // The CanvasScaler's factor when one is present and enabled on this object, else 1.
  float ScaleFactor() const;
  // Lays the canvas out for the current screen and camera now (a canvas on a root object only).
  void Refresh();

  // Canvas-local coordinates have their origin at the canvas centre, in reference pixels.
  Vec2 ScreenToCanvasPoint(Vec2 screen) const;
  Vec2 CanvasToScreenPoint(Vec2 canvasPoint) const;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void RemapReferences(const CloneMap& map) override;

private:
  std::uint64_t hook_ = 0;
};

}  // namespace Engine
