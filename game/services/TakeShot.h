#pragma once
// The picture of the board at each game's end, kept for sharing: the main camera renders once into
// an off-screen target, and the picture is copied out two frames later. One for the whole run.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/flow/Routine.h"
#include "engine/media/Picture.h"
#include "engine/ui/RenderTarget.h"

namespace Zorvik::Plus {

class TakeShot : public Engine::Component {
public:
  static inline Engine::Handle<TakeShot> Instance;

  // Kept for the share sheet's sake; nothing here writes a file.
  std::string screenshotFilename = "screenshot.png";
  // Made at the first capture at the screen's size then (never 0 × 0), and never resized.
  std::shared_ptr<Engine::RenderTarget> screenshotRT;
  // The last picture taken; null until the first capture.
  std::shared_ptr<const Engine::Picture> capturedScreenshot;

  void Awake() override;
  void OnDestroy() override;

  // Starts CRCaptureScreenshot(delay) on this object.
  void StartCapture(double delay);
  // A capture now (a button's), for sharing afterwards.
  void ShotToShare() { StartCapture(0.01); }
  const Engine::Picture* GetScreenshotTexture() const { return capturedScreenshot.get(); }
  // The picture in a file; a 2 × 2 placeholder when the file is missing or is no picture.
  static Engine::Picture ImageToTexture2D(const std::string& filePath);
  // Captures finished this run (a picture taken).
  int CapturesTaken() const { return taken_; }

  Engine::Routine CRCaptureScreenshot(double delay);

private:
  int taken_ = 0;
};

}  // namespace Zorvik::Plus
