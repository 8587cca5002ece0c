#include "platform/audio/SoundDevice.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Platform::Audio {

void SoundDevice::PlayClip(const std::string& clip, float volume) {
  // Asked for before its clip arrived: played when it does, from where it would have got to.
  if (early_.HoldPlay(clip, volume, Engine::Time::unscaledTime())) return;
  // Timed by the frame that asked: sounds asked for at even times play evenly.
  if (!mixer_.Play(clip, volume, Engine::Time::unscaledTime())) ReportMissing(clip);
}

void SoundDevice::StartMusic(const std::string& clip, float volume, bool loop) {
  if (early_.HoldMusic(mixer_, clip, volume, loop)) return;
  if (!mixer_.StartMusic(clip, volume, loop)) ReportMissing(clip);
}

void SoundDevice::StopMusic() {
  early_.ForgetMusic();
  mixer_.StopMusic();
}

void SoundDevice::ReportMissing(const std::string& clip) {
  if (!reportMissing_ || clip.empty() || !reportedMissing_.insert(clip).second) return;
  Engine::Log::Error("no sound named " + clip);
}

}  // namespace Platform::Audio
