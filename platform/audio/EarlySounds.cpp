/*
 * Keeps requests by clip name until the making of that clip ends, then starts or drops them. Only
 * a name given to Expect beforehand is held for; Arrived and Failed both end the wait, after which
 * requests go back to the caller.
 */
#include "platform/audio/EarlySounds.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/media/AudioClipLibrary.h"
#include "platform/audio/Synth.h"

namespace Platform::Audio {

bool EarlySounds::HoldPlay(const std::string& clip, float volume, double at) {
  if (!Awaited(clip)) return false;
  if (plays_.size() >= Mixer::kMaxVoices) plays_.erase(plays_.begin());
  plays_.push_back(PlayRequest{clip, volume, at});
  return true;
}

bool EarlySounds::HoldMusic(Mixer& mixer, const std::string& clip, float volume, bool loop) {
  // Done before the check, so that a track held earlier cannot start later over music the caller
  // starts now.
  music_.reset();
  if (!Awaited(clip)) return false;
  mixer.StopMusic();  // the music asked for replaces whatever played
  music_ = MusicRequest{clip, volume, loop};
  return true;
}

void EarlySounds::Arrived(Mixer& mixer, std::shared_ptr<const SoundClip> clip, double now) {
  if (!clip) return;
  const std::string name = clip->name;
  const float length = clip->Length();
  awaited_.erase(name);
  // Comes before the starts below, since the mixer refuses a clip it does not know.
  Synth::Install(mixer, std::move(clip));
  std::erase_if(plays_, [&](const PlayRequest& p) {
    if (p.clip != name) return false;
    const double late = now - p.at;
    // Asked for at 10.0 with the clip here at 10.5, a 2 s clip starts 0.5 s in and a 0.4 s one is
    // dropped unplayed.
    if (late < length) mixer.Play(name, p.volume, now, late);
    return true;
  });
  if (music_ && music_->clip == name) {
    mixer.StartMusic(music_->clip, music_->volume, music_->loop);
    music_.reset();
  }
}

void EarlySounds::Failed(const std::string& name) {
  awaited_.erase(name);
  std::erase_if(plays_, [&name](const PlayRequest& p) { return p.clip == name; });
  if (music_ && music_->clip == name) music_.reset();
}

void EarlySounds::Made(Mixer& mixer, const std::string& name, std::shared_ptr<const SoundClip> clip, double now) {
  if (clip) {
    Arrived(mixer, std::move(clip), now);
    return;
  }
  Engine::Log::Error("the sound " + name + " could not be made");
  Engine::AudioClipLibrary::Remove(name);  // sources no longer wait for a sound that will not play
  Failed(name);
}

}  // namespace Platform::Audio
