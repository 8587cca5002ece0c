#pragma once
// The headless platform's device: no sound card, no browser, no system. It records every call
// so that tests and the driver can see what the game asked for.
#include <string>
#include <vector>

#include "engine/services/DeviceServices.h"

namespace Engine {

class HeadlessDevice final : public DeviceServices {
public:
  struct Sound {
    std::string clip;
    float volume;
    double time;  // engine time of the call
  };

  void PlayClip(const std::string& clip, float volume) override;
  void StartMusic(const std::string& clip, float volume, bool loop) override;
  void StopMusic() override;
  void OpenURL(const std::string& url) override;
  std::string DeviceId() const override { return deviceId; }
  std::string SystemLanguage() const override { return systemLanguage; }
  Vec2 ScreenSize() const override { return screenSize; }
  NetworkReachability Reachability() const override { return reachability; }
  void Quit() override { quitRequested = true; }

  // Recorded since the last Take.
  std::vector<Sound> TakeSounds();
  std::vector<std::string> TakeOpenedUrls();

  // Settings a test may change.
  std::string deviceId = "headless-0001";
  std::string systemLanguage = "English";
  Vec2 screenSize{1080, 1920};
  NetworkReachability reachability = NetworkReachability::ViaLocalAreaNetwork;

  // State.
  bool musicPlaying = false;
  std::string musicClip;
  float musicVolume = 0;
  bool musicLoop = false;
  bool quitRequested = false;

private:
  std::vector<Sound> sounds_;
  std::vector<std::string> urls_;
};

}  // namespace Engine
