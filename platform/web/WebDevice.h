#pragma once
// The page's device services: sound through our mixer on Web Audio, addresses opened in a new
// tab, shares through the browser's share sheet (else a download or the clipboard), the system
// language from the browser's, and the installation's id in the store. The page
// runs the game through the driver, whose recording device passes every call on to this one.
//
// Browsers start sound only after a gesture: the page creates its audio context at the first
// touch, click or key (see app/web/pre.js); until then the mixer is not asked for blocks and the
// game plays silent. Only the clips' lengths are known at the start (the sources need no more);
// the clips are made one a frame after the first frame has been shown, so the page comes up at
// once, and the long music clip a slice of a few milliseconds a frame, so no frame is held up by
// it. A sound asked for before its clip is made starts when it is, as far into the clip as it
// would have got (one that would have ended by then is not played); music asked for early
// starts from its beginning.
#include <string>
#include <vector>

#include "engine/services/DeviceServices.h"
#include "platform/audio/ClipsInTurn.h"
#include "platform/audio/SoundDevice.h"
#include "platform/headless/PngFile.h"

namespace Platform::Web {

class WebDevice final : public Audio::SoundDevice {
public:
  WebDevice() = default;

  // Registers every clip's length; from then on sounds asked for wait for their clips.
  void RegisterClips() {
    clips_.Register();
    ReportMissingSounds();
  }
  // This frame's work on the clips: the next quick clip whole, or about `seconds` of the slow one
  // (on the page's clock). False when none was left to make.
  bool MakeNextClip(double seconds);
  // How the slow clip's making went: the frames it took, the longest and the whole of its time.
  struct SliceFigures {
    int slices = 0;
    double longestMs = 0;
    double totalMs = 0;
    bool left = true;  // some clip is still to make
  };
  const SliceFigures& Slices() const { return slices_; }
  // The audio context's request: `frames` interleaved stereo frames, in a buffer this device owns.
  float* Mix(int frames);

  void OpenURL(const std::string& url) override;
  std::string DeviceId() const override;
  // The first of the browser's languages the game knows (navigator.languages), else English.
  std::string SystemLanguage() const override;
  Engine::Vec2 ScreenSize() const override { return screenSize_; }
  Engine::NetworkReachability Reachability() const override;
  // A page cannot close itself: the driver's recording device sees the request and the page's
  // frame loop ends the game in order.
  void Quit() override {}
  // The browser's share sheet where it has one (phones); else a picture is downloaded and a text
  // put on the clipboard.
  Engine::ShareResult SharePicture(const Engine::Picture& picture) override;
  Engine::ShareResult ShareText(const std::string& text) override;
  // Written into the page's file system at `path` and offered as a download of that name.
  bool SavePicture(const std::string& path, const Engine::Picture& picture) override;
  bool LoadPicture(const std::string& path, Engine::Picture& out) override { return PngFile::Load(path, out); }

  void SetScreenSize(Engine::Vec2 size) { screenSize_ = size; }

private:
  mutable std::string deviceId_;
  Engine::Vec2 screenSize_{1080, 1920};
  std::vector<float> block_;
  Audio::ClipsInTurn clips_{mixer_, early_};
  SliceFigures slices_;
};

}  // namespace Platform::Web
