#pragma once
// The desktop's device services: sound through our mixer on an SDL audio device,
// addresses opened in the system's browser, an id of this installation kept in the store, the
// system language from the user's preferred locales.
// Without a sound device the game runs silent (one line in the log); nothing here ever fails.
#include <SDL.h>

#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/DeviceServices.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundDevice.h"
#include "platform/common/DeviceFacts.h"
#include "platform/headless/PngFile.h"

namespace Platform::Sdl {

class SdlDevice final : public Audio::SoundDevice {
public:
  // The store key of the installation's id.
  static constexpr const char* kDeviceIdKey = Platform::kDeviceIdKey;

  SdlDevice();
  ~SdlDevice() override;
  SdlDevice(const SdlDevice&) = delete;
  SdlDevice& operator=(const SdlDevice&) = delete;

  // Registers the clips' lengths (known without making them). From the second frame on (see
  // Update) the clips are made, or read back from the clip cache, on worker threads: the short
  // clips one after the other on one worker, the music on another, so that no frame waits for
  // them. A sound asked for before
  // its clip is ready starts when it is, as far into the clip as it would have got (one that
  // would have ended by then is not played); music asked for early starts from its beginning.
  void MakeClips();
  // Where MakeClips keeps and finds the clips (Audio::ClipCache); empty, the default, keeps none.
  void SetClipCacheFolder(std::string folder) { clipCacheFolder_ = std::move(folder); }
  // MakeClips, then opens the sound device. True when there is sound; false when the game runs
  // silent.
  bool OpenAudio();
  // Once a frame, on the game thread: starts the workers after the first frame, takes in the
  // clips they have finished.
  void Update();
  // Starts the workers if need be and waits for every clip (tests, and the end of a run).
  void FinishClips();
  void CloseAudio();
  bool HasSound() const { return audioDevice_ != 0; }

  void OpenURL(const std::string& url) override;
  // No share sheet on the desktop: the picture is saved in the user's pictures folder, the text
  // put on the clipboard.
  Engine::ShareResult SharePicture(const Engine::Picture& picture) override;
  Engine::ShareResult ShareText(const std::string& text) override;
  bool SavePicture(const std::string& path, const Engine::Picture& picture) override {
    return PngFile::Save(path, picture);
  }
  bool LoadPicture(const std::string& path, Engine::Picture& out) override { return PngFile::Load(path, out); }
  std::string DeviceId() const override;
  std::string SystemLanguage() const override;
  Engine::Vec2 ScreenSize() const override { return screenSize_; }
  Engine::NetworkReachability Reachability() const override { return reachability_; }
  void Quit() override { quitRequested_ = true; }

  void SetScreenSize(Engine::Vec2 size) { screenSize_ = size; }
  void SetReachability(Engine::NetworkReachability r) { reachability_ = r; }
  bool QuitRequested() const { return quitRequested_; }

  // "fr" → "French", "zh" with "TW" or "HK" → "ChineseTW"; the game's names, "English" if unknown.
  static std::string LanguageName(const char* language, const char* country);
  // The game's name of a POSIX locale ("fr_FR.UTF-8" -> "French"); empty for one it does not know.
  static std::string LocaleName(const std::string& locale);
  // An id as the store keeps it: 32 lower-case hex digits.
  static bool IsValidDeviceId(const std::string& id);

private:
  static void SDLCALL AudioCallback(void* user, Uint8* stream, int len);
  // A clip made or read back, and what went wrong with its kept copy (logged on the game thread).
  struct MadeClip {
    std::shared_ptr<const Audio::SoundClip> clip;
    std::string problems;
  };
  void TakeClip(const std::string& name, MadeClip made);
  void StartWorkers();
  SDL_AudioDeviceID audioDevice_ = 0;
  bool audioInitialised_ = false;
  bool clipsMade_ = false;
  std::string clipCacheFolder_;
  mutable std::string deviceId_;
  Engine::Vec2 screenSize_{540, 960};
  Engine::NetworkReachability reachability_ = Engine::NetworkReachability::ViaLocalAreaNetwork;
  bool quitRequested_ = false;
  std::map<std::string, std::future<MadeClip>> making_;
  std::future<void> shortClipsWorker_;
  bool workersStarted_ = false;
  int framesSeen_ = 0;  // Update calls before the workers started
};

}  // namespace Platform::Sdl
