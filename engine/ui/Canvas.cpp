/*
 * Fits a root canvas to the screen and converts points between the two. Refresh sizes and places
 * the canvas from the screen, the scaler and the camera; it runs on enabling and again in each
 * Input phase through a scene hook, so later changes to any of them are picked up. The conversions
 * rely on the placement it last made.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectUtility.h"

namespace Engine {

// The hook is not copied: it belongs to the original, and a copy registers its own in Awake.
Canvas::Canvas(const Canvas& other)
    : Component(other), worldCamera(other.worldCamera), planeDistance(other.planeDistance) {}

Camera* Canvas::RenderCamera() const {
  if (Camera* c = worldCamera.Get()) return c;
  return Camera::Main();
}

float Canvas::ScaleFactor() const {
  const Object* o = GetObject();
  const CanvasScaler* scaler = o ? o->GetComponent<CanvasScaler>() : nullptr;
  if (!scaler || !scaler->Enabled()) return 1;
  const float f = scaler->ScaleFactor();
  // Refresh divides by this factor, so zero, negative and non-finite values fall back to 1.
  return std::isfinite(f) && f > 0 ? f : 1;
}

void Canvas::Refresh() {
  Object* o = GetObject();
  // Only a root canvas maps onto the screen; one further down is a rectangle of its parent's.
  if (!o || o->Parent()) return;
  const float scale = ScaleFactor();
  o->SetAnchors({0, 0}, {0, 0});
  o->SetPivot({0.5f, 0.5f});
  o->SetSizeDelta(Screen::size() * (1.0f / scale));
  o->SetLocalRotation(0);  // the camera never rotates, so neither may the canvas it maps onto the screen
  if (const Camera* cam = RenderCamera()) {
    const Vec3 p = cam->Position();
    o->SetWorldPosition({p.x, p.y, p.z + planeDistance});
    // World units per canvas unit. With size 5, height 1920 and scale 2, the canvas is 960 units
    // high and each is 2 * 10 / 1920 world units, giving 10, the full view height.
    const float unit = scale * (2 * cam->OrthographicSize() / Screen::height());
    o->SetLocalScale({unit, unit, 1});
  } else {
    o->SetWorldPosition({Screen::width() / 2, Screen::height() / 2, 0});
    o->SetLocalScale({scale, scale, 1});
  }
}

Vec2 Canvas::ScreenToCanvasPoint(Vec2 screen) const {
  Vec2 local;
  // A failed conversion yields a default point, with no separate sign of failure.
  if (!RectUtility::ScreenPointToLocalPointInRectangle(GetObject(), screen, RenderCamera(), local)) return {};
  return local;
}

Vec2 Canvas::CanvasToScreenPoint(Vec2 canvasPoint) const {
  const Object* o = GetObject();
  if (!o) return {};
  const Vec3 world = o->TransformPoint({canvasPoint.x, canvasPoint.y, 0});
  if (const Camera* cam = RenderCamera()) return cam->WorldToScreenPoint(world).XY();
  // Without a camera Refresh lays the canvas out in pixels, so world x and y already are the
  // screen point.
  return world.XY();
}

void Canvas::Awake() {
  // The hook holds a handle instead of this, so a call after the canvas is gone does nothing.
  Handle<Canvas> self(this);
  hook_ = GetObject()->GetScene()->AddHook(FramePhase::Input, [self] {
    if (Canvas* c = self.Get())
      if (c->IsActiveAndEnabled()) c->Refresh();
  });
}

void Canvas::OnEnable() { Refresh(); }

void Canvas::OnDestroy() {
  if (hook_ && GetObject() && GetObject()->GetScene()) GetObject()->GetScene()->RemoveHook(hook_);
  hook_ = 0;
}

void Canvas::RemapReferences(const CloneMap& map) { map.Remap(worldCamera); }

}  // namespace Engine
