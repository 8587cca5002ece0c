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
  // One share: a picture (its PNG's size in bytes and its size in pixels) or a text.
  struct Share {
    std::string kind;  // "picture" or "text"
    std::size_t pngBytes = 0;
    int width = 0, height = 0;
    std::string text;
    double time = 0;
  };
  // One picture the game saved (the development capture): written as a PNG file when it has a path.
  struct Capture {
    std::string path;
    int width = 0, height = 0;
    bool written = false;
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
  // Recorded; a window's device they are passed on to does the sharing.
  Engine::ShareResult SharePicture(const Engine::Picture& picture) override;
  Engine::ShareResult ShareText(const std::string& text) override;
  // Written as PNG (by the device passed on to, when there is one) and recorded.
  bool SavePicture(const std::string& path, const Engine::Picture& picture) override;
  bool LoadPicture(const std::string& path, Engine::Picture& out) override;

  static constexpr std::size_t kSoundRecord = 256;

  // Recorded since the last Take, oldest first.
  std::vector<Sound> TakeSounds();
  // Sounds played since the last Take that the record no longer holds.
  std::uint64_t DroppedSounds() const { return droppedSounds_; }
  std::vector<std::string> TakeOpenedUrls();
  std::vector<Share> TakeShares();
  // Every picture saved since the device was made, oldest first.
  const std::vector<Capture>& Captures() const { return captures_; }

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
  std::vector<Share> shares_;
  std::vector<Capture> captures_;
};

}  // namespace Platform::Headless
