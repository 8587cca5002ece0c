#include "engine/ui/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/DrawStamp.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/render/DrawList.h"

namespace Engine {

namespace {
// Every live camera in creation order; Main() takes the first that qualifies.
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

Camera::Camera() { Cameras().push_back(this); }

Camera::Camera(const Camera& other)
    : Component(other),
      orthographicSize_(other.orthographicSize_),
      backgroundColor_(other.backgroundColor_),
      isMain_(other.isMain_),
      target_(other.target_) {
  Cameras().push_back(this);
}

// Without this, Main() would read a destroyed camera.
Camera::~Camera() { std::erase(Cameras(), this); }

Camera* Camera::Main() {
  Scene* scene = Scene::Current();
  for (Camera* c : Cameras())
    if (c->isMain_ && c->IsActiveAndEnabled() && c->GetObject()->GetScene() == scene) return c;
  return nullptr;
}

void Camera::SetOrthographicSize(float size) { DrawStamp::Change(orthographicSize_, size); }

void Camera::SetBackgroundColor(Color c) { DrawStamp::Change(backgroundColor_, c); }

void Camera::SetMain(bool main) { DrawStamp::Change(isMain_, main); }

void Camera::SetTargetTexture(std::shared_ptr<RenderTarget> target) {
  target_ = std::move(target);
  DrawStamp::Bump();
}

// A request is served by the next frame that builds its draw list, so it counts as a change.
void Camera::RequestRender() {
  renderRequested_ = true;
  DrawStamp::Bump();
}

Vec3 Camera::Position() const { return GetObject() ? GetObject()->WorldPosition() : Vec3{}; }

float Camera::PixelsPerWorldUnit() const {
  if (!(orthographicSize_ > 0)) return 0;
  return Screen::height() / (2 * orthographicSize_);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Vec3 p = Position();
  const float view = 2 * orthographicSize_;
  const float h = Screen::height();
  return {p.x + (screen.x - Screen::width() / 2) * view / h, p.y + (screen.y - h / 2) * view / h, p.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 p = Position();
  // When this is 0, x and y come out as the screen centre for finite points.
  const float ppu = PixelsPerWorldUnit();
  return {Screen::width() / 2 + (world.x - p.x) * ppu, Screen::height() / 2 + (world.y - p.y) * ppu, world.z - p.z};
}

bool Camera::ConsumeRenderRequest() {
  const bool was = renderRequested_;
  renderRequested_ = false;
  return was;
}

// A camera draws nothing itself: the list learns which camera shows the picture and which
// off-screen targets want a render.
void Camera::AddDrawItems(DrawList& list, const Affine& /*world*/) { list.NoteCamera(this); }

}  // namespace Engine
