#pragma once
// The page's device services: sound through our mixer on Web Audio, addresses opened in a new
// tab, and the rest as the browser tells it. Every call also goes to a headless device's record,
// so that the page's driver (window.tessera.command) reports what the game asked for exactly as
// the headless driver does.
//
// Browsers start sound only after a gesture: the page creates its audio context at the first
// touch, click or key (see app/web/pre.js); until then the mixer is not asked for blocks and the
// game plays silent. The long music clip is made after the first frame has been shown, so the
// page comes up at once; music asked for before it is ready starts when it is.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/services/DeviceServices.h"
#include "platform/audio/Mixer.h"
#include "platform/headless/HeadlessDevice.h"

namespace Platform::Web {

class WebDevice final : public Engine::DeviceServices {
public:
  explicit WebDevice(Headless::HeadlessDevice& record);

  // The clips that are quick to make; MakeSlowClip makes one slow one per call (false: none left).
  void MakeQuickClips();
  bool MakeSlowClip();
  // The audio context's request: `frames` interleaved stereo frames, in a buffer this device owns.
  float* Mix(int frames);

  void PlayClip(const std::string& clip, float volume) override;
  void StartMusic(const std::string& clip, float volume, bool loop) override;
  void StopMusic() override;
  void OpenURL(const std::string& url) override;
  std::string DeviceId() const override { return record_.DeviceId(); }
  std::string SystemLanguage() const override { return record_.SystemLanguage(); }
  Engine::Vec2 ScreenSize() const override { return record_.ScreenSize(); }
  Engine::NetworkReachability Reachability() const override;
  void Quit() override { record_.Quit(); }

  Audio::Mixer& GetMixer() { return mixer_; }

private:
  struct MusicRequest {
    std::string clip;
    float volume;
    bool loop;
  };
  void ReportMissing(const std::string& clip);

  Headless::HeadlessDevice& record_;
  Audio::Mixer mixer_{2};
  std::vector<float> block_;
  std::vector<std::string> slow_;  // clips still to make
  std::set<std::string> reportedMissing_;
  std::optional<MusicRequest> pendingMusic_;
};

}  // namespace Platform::Web
