#pragma once
// An orthographic camera looking down -z, its view centred on its object's x, y. The view is
// 2 × orthographicSize world units high and as wide as the screen's aspect makes it.
// Screen points are pixels with the origin at the lower left, y up (see Screen.h).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RenderTarget.h"

namespace Engine {

class Camera : public Component {
public:
  Camera();
  Camera(const Camera& other);  // settings only; a pending render request is not copied
  ~Camera() override;

  // Half the view height, in world units.
  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size);
  const Color& BackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color c);
  // Camera::Main() only considers cameras with this set.
  bool IsMain() const { return isMain_; }
  void SetMain(bool main);

  // The first enabled camera on an active object of the current scene with isMain set; else null.
  static Camera* Main();

  Vec3 Position() const;
  // Screen pixels per world unit along either axis; 0 when the view has no height.
  float PixelsPerWorldUnit() const;
  // screen.z is a distance along z from the camera: the result's z is the camera's z + screen.z.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // The result's z is the world point's z less the camera's.
  Vec3 WorldToScreenPoint(Vec3 world) const;

  // With a target set the renderer draws this camera into it rather than onto the screen.
  void SetTargetTexture(std::shared_ptr<RenderTarget> target);
  const std::shared_ptr<RenderTarget>& TargetTexture() const { return target_; }
  // Asks the renderer for one render of this camera now; it takes the request with ConsumeRenderRequest.
  void RequestRender();
  bool RenderRequested() const { return renderRequested_; }
  // True once per request: the request is cleared.
  bool ConsumeRenderRequest();

  void AddDrawItems(DrawList& list, const Affine& world) override;

private:
  float orthographicSize_ = 5;
  Color backgroundColor_{0, 0, 0, 1};
  bool isMain_ = true;
  std::shared_ptr<RenderTarget> target_;
  bool renderRequested_ = false;
};

}  // namespace Engine
