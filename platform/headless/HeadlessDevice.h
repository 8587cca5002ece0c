#pragma once
// The headless platform's device: no sound card, no browser, no system. It records the calls so
// that tests and the driver can see what the game asked for. The sounds are a bounded record:
// the latest kSoundRecord since the last Take, with a count of the older ones it let go, so a
// long run that nobody drains keeps a fixed amount of memory (and a clip played allocates nothing).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/DeviceServices.h"

namespace Platform::Headless {

class HeadlessDevice final : public Engine::DeviceServices {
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
  std::string DeviceId() const override { return passOn ? passOn->DeviceId() : deviceId; }
  std::string SystemLanguage() const override { return passOn ? passOn->SystemLanguage() : systemLanguage; }
  Engine::Vec2 ScreenSize() const override { return passOn ? passOn->ScreenSize() : screenSize; }
  Engine::NetworkReachability Reachability() const override { return passOn ? passOn->Reachability() : reachability; }
  void Quit() override;

  static constexpr std::size_t kSoundRecord = 256;

  // Recorded since the last Take, oldest first.
  std::vector<Sound> TakeSounds();
  // Sounds played since the last Take that the record no longer holds.
  std::uint64_t DroppedSounds() const { return droppedSounds_; }
  std::vector<std::string> TakeOpenedUrls();

  // A real device (the window's) that every call is passed on to after it is recorded, and that
  // answers the questions; not owned. Null: nothing is passed on.
  Engine::DeviceServices* passOn = nullptr;

  // Settings a test may change.
  std::string deviceId = "headless-0001";
  std::string systemLanguage = "English";
  Engine::Vec2 screenSize{1080, 1920};
  Engine::NetworkReachability reachability = Engine::NetworkReachability::ViaLocalAreaNetwork;

  // State.
  bool musicPlaying = false;
  int musicStarts = 0;  // every start from the beginning counts
  std::string musicClip;
  float musicVolume = 0;
  bool musicLoop = false;
  bool quitRequested = false;

private:
  std::vector<Sound> sounds_;  // a ring of kSoundRecord slots once the first sound is played
  std::size_t firstSound_ = 0, soundCount_ = 0;
  std::uint64_t droppedSounds_ = 0;
  std::vector<std::string> urls_;
};

}  // namespace Platform::Headless
