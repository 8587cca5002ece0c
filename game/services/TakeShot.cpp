/*
 * Lends the main camera an off-screen target for a frame and keeps the result as a shared picture.
 * StartCapture runs a coroutine that waits, attaches the target, detaches it a frame later and
 * replaces the last picture only if the target was filled. Awake and OnDestroy keep a single
 * registered instance; a duplicate destroys its own object.
 */
#include "game/services/TakeShot.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/services/DeviceServices.h"
#include "engine/ui/Camera.h"

namespace Zorvik::Plus {

void TakeShot::Awake() {
  if (Instance && Instance.Get() != this) {
    Engine::Object::Destroy(GetObject());
    return;
  }
  Instance = this;
}

void TakeShot::OnDestroy() {
  // A duplicate that Awake turned away also ends here, and it must not clear the handle of the
  // registered instance.
  if (Instance.Get() == this) Instance.Reset();
}

Engine::Picture TakeShot::ImageToTexture2D(const std::string& filePath) {
  Engine::Picture placeholder;
  placeholder.width = placeholder.height = 2;
  placeholder.rgb.assign(placeholder.ByteSize(), 0);
  // With an error code, a failing file check gives false instead of throwing, so it too ends in
  // the placeholder.
  std::error_code ec;
  if (filePath.empty() || !std::filesystem::is_regular_file(filePath, ec)) return placeholder;
  Engine::Picture picture;
  if (!Engine::Services::Device().LoadPicture(filePath, picture) || picture.Empty()) return placeholder;
  return picture;
}

void TakeShot::StartCapture(double delay) { StartRoutine(CRCaptureScreenshot(delay)); }

Engine::Routine TakeShot::CRCaptureScreenshot(double delay) {
  co_await Engine::WaitForSeconds(delay);
  co_await Engine::WaitForEndOfFrame();
  if (!screenshotRT) {
    // At the screen's size now: a target made before the screen was measured would be 0 × 0.
    screenshotRT = std::make_shared<Engine::RenderTarget>();
    screenshotRT->name = "screenshotRT";
    screenshotRT->width = std::max(1, static_cast<int>(std::lround(Engine::Screen::width())));
    screenshotRT->height = std::max(1, static_cast<int>(std::lround(Engine::Screen::height())));
  }
  Engine::Handle<Engine::Camera> camera(Engine::Camera::Main());
  if (!camera) {
    Engine::Log::Error("TakeShot: no main camera to take the picture with");
    co_return;
  }
  // Whatever an earlier capture left in the target is not this picture.
  screenshotRT->pixels.clear();
  camera->SetTargetTexture(screenshotRT);
  camera->RequestRender();
  co_await Engine::NextFrame();
  // The camera may have gone or been given another target during the wait; only our own target is
  // taken off.
  if (camera && camera->TargetTexture() == screenshotRT) camera->SetTargetTexture(nullptr);
  co_await Engine::NextFrame();

  if (!screenshotRT->Filled()) {
    Engine::Log::Error("TakeShot: the camera drew no picture; the previous one stays");
    co_return;
  }
  // A new object each time, so whoever still holds the earlier picture keeps it unchanged.
  capturedScreenshot = std::make_shared<Engine::Picture>(screenshotRT->ToPicture());
  ++taken_;
}

}  // namespace Zorvik::Plus
