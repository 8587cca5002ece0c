#include "game/services/CaptureScreenshot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/data/Prefs.h"
#include "engine/services/DataFolder.h"
#include "engine/services/DeviceServices.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RenderTarget.h"

namespace Zorvik::Plenthor {

// The stored number is outside input: a negative one (a damaged store) counts from 0 again, as a
// fresh installation does; at the top no number is left for a new file, and none is taken.
void CaptureScreenshot::Start() {
  captureIndex = Engine::Prefs::GetInt(kIndexKey, 0);
  if (captureIndex < 0) {
    Engine::Log::Error("CaptureScreenshot: stored capture number " + std::to_string(captureIndex) +
                       " is negative; counting from 0");
    captureIndex = 0;
  }
}

void CaptureScreenshot::Update() {
  if (!Engine::Input::GetKeyDown(Engine::Key::C)) return;
  if (captureIndex == std::numeric_limits<int>::max()) {
    Engine::Log::Error("CaptureScreenshot: no capture number left; capture not taken");
    return;
  }
  StartRoutine(Capture(captureIndex));
  ++captureIndex;
  Engine::Prefs::SetInt(kIndexKey, captureIndex);
}

std::string CaptureScreenshot::CapturePath(int index) {
  const std::string& folder = Engine::DataFolder::Path();
  if (folder.empty()) return {};
  return folder + "/IMG" + std::to_string(index) + ".PNG";
}

Engine::Routine CaptureScreenshot::Capture(int index) {
  // The camera draws into one target at a time: a share picture under way goes first.
  for (int wait = 0; wait < kMaxWaitFrames && Engine::Camera::Main() && Engine::Camera::Main()->TargetTexture(); ++wait)
    co_await Engine::NextFrame();
  Engine::Handle<Engine::Camera> camera(Engine::Camera::Main());
  if (!camera) {
    Engine::Log::Error("CaptureScreenshot: no main camera; capture " + std::to_string(index) + " not taken");
    co_return;
  }
  auto target = std::make_shared<Engine::RenderTarget>();
  target->name = "capture";
  target->width = std::max(1, static_cast<int>(std::lround(Engine::Screen::width()))) * kScale;
  target->height = std::max(1, static_cast<int>(std::lround(Engine::Screen::height()))) * kScale;
  camera->SetTargetTexture(target);
  camera->RequestRender();
  co_await Engine::NextFrame();
  if (camera && camera->TargetTexture() == target) camera->SetTargetTexture(nullptr);
  if (!target->Filled()) {
    Engine::Log::Error("CaptureScreenshot: the camera drew no picture; capture " + std::to_string(index) + " not taken");
    co_return;
  }
  const std::string path = CapturePath(index);
  if (Engine::Services::Device().SavePicture(path, target->ToPicture()) && !path.empty())
    Engine::Log::Info("CaptureScreenshot: saved " + path);
}

}  // namespace Zorvik::Plenthor
