#pragma once
// Where the game's picture sits in the window. The phone layout is kept whatever the window's
// shape: the drawable is fitted with the largest rectangle of the reference aspect, centred,
// and the rest stays black. Three spaces meet here:
//   window     SDL's window coordinates (points), origin top left, y down;
//   drawable   GL pixels (a high-DPI window has more of them than points);
//   viewport   pixels of the game's picture, origin lower left, y up: what Engine::Screen and
//              Engine::Input speak.
#include "engine/core/Math.h"

namespace Engine {
class CanvasScaler;
class Scene;
}

namespace Platform::Sdl {

struct Letterbox {
  int windowWidth = 1, windowHeight = 1;
  int drawableWidth = 1, drawableHeight = 1;
  // The viewport in drawable pixels, GL convention: (x, y) is its lower-left corner.
  int x = 0, y = 0, width = 1, height = 1;

  // Sizes below 1 are taken as 1; a reference that is not positive is taken as 1080 × 1920.
  static Letterbox Fit(int windowW, int windowH, int drawableW, int drawableH, Engine::Vec2 reference);
  // The canvas scaler's reference resolution in the scene, or 1080 × 1920 without one.
  static Engine::Vec2 ReferenceOf(const Engine::Scene* scene);
  // The same from the scaler found (null: none).
  static Engine::Vec2 ReferenceOf(const Engine::CanvasScaler* scaler);
  // The scene's canvas scaler that sets the reference: the first active one in tree order.
  static const Engine::CanvasScaler* ScalerOf(const Engine::Scene* scene);

  // A window point to viewport pixels; false (and `out` untouched) when it is outside the viewport.
  bool WindowToViewport(Engine::Vec2 window, Engine::Vec2& out) const;
  // The same, with a point outside pulled to the nearest edge of the viewport.
  Engine::Vec2 WindowToViewportClamped(Engine::Vec2 window) const;
  // Drawable pixels per window point along each axis.
  Engine::Vec2 DpiScale() const;

  bool operator==(const Letterbox& o) const {
    return windowWidth == o.windowWidth && windowHeight == o.windowHeight && drawableWidth == o.drawableWidth &&
           drawableHeight == o.drawableHeight && x == o.x && y == o.y && width == o.width && height == o.height;
  }
  bool operator!=(const Letterbox& o) const { return !(*this == o); }
};

}  // namespace Platform::Sdl
