#pragma once
// The sound of a device that plays the game's sounds through our mixer (the desktop's, the
// page's): a sound asked for while its clip is still being made is held until it arrives
// (EarlySounds), one the mixer has plays at once, timed by the frame that asked for it, and a
// name that is neither is reported once (a game asking every frame for a missing sound would
// flood the log). The device makes its clips and feeds the mixer to the system its own way.
// Game thread only, but for the mixer's Mix.
#include <set>
#include <string>

#include "engine/services/DeviceServices.h"
#include "platform/audio/EarlySounds.h"
#include "platform/audio/Mixer.h"

namespace Platform::Audio {

class SoundDevice : public Engine::DeviceServices {
public:
  void PlayClip(const std::string& clip, float volume) final;
  void StartMusic(const std::string& clip, float volume, bool loop) final;
  void StopMusic() final;

  Mixer& GetMixer() { return mixer_; }

protected:
  SoundDevice() = default;
  // The clips are registered: from now on a name the mixer does not have is reported (before,
  // every name is missing).
  void ReportMissingSounds() { reportMissing_ = true; }

  Mixer mixer_;
  EarlySounds early_;  // sounds asked for before their clips were made

private:
  void ReportMissing(const std::string& clip);

  bool reportMissing_ = false;
  std::set<std::string> reportedMissing_;
};

}  // namespace Platform::Audio
