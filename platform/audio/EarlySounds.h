#pragma once
// Sounds asked for before their clips are made. A device that makes its clips after the start
// says which clips are on their way (Expect); a one-shot asked for meanwhile is held (the newest
// Mixer::kMaxVoices of them) and started when its clip arrives, as far into it as it would have
// got by then, so it ends when it would have; one that would have ended already is not played.
// Music asked for early replaces what played and starts from its beginning when its clip is
// there. Used by the desktop (clips from workers) and the page (clips made over the first frames).
// Game thread only.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/SoundClip.h"

namespace Platform::Audio {

class EarlySounds {
public:
  // The clip `name` is being made: sounds asked for by that name wait for it.
  void Expect(const std::string& name) { awaited_.insert(name); }
  bool Awaited(const std::string& name) const { return awaited_.count(name) != 0; }

  // True when the one-shot was held (its clip is awaited); false: play it now.
  bool HoldPlay(const std::string& clip, float volume, double at);
  // True when the music was held (its clip is awaited; what played is stopped); false: start it
  // now. Either way a music held before is forgotten.
  bool HoldMusic(Mixer& mixer, const std::string& clip, float volume, bool loop);
  // The music was stopped: nothing held starts later.
  void ForgetMusic() { music_.reset(); }

  // The clip arrived at `now` (the game clock, unscaled): it goes into the mixer and the
  // registry of lengths (Synth::Install), and what was held for it starts.
  void Arrived(Mixer& mixer, std::shared_ptr<const SoundClip> clip, double now);
  // The clip `name` will not come: what was held for it is dropped.
  void Failed(const std::string& name);
  // The making of the clip `name` ended at `now`: Arrived with the clip, or (null) it could not be
  // made: that is logged, the sources stop waiting for it (Engine::AudioClipLibrary) and Failed.
  void Made(Mixer& mixer, const std::string& name, std::shared_ptr<const SoundClip> clip, double now);

  std::size_t HeldPlays() const { return plays_.size(); }

private:
  struct PlayRequest {
    std::string clip;
    float volume;
    double at;  // the game clock (unscaled) when it was asked for
  };
  struct MusicRequest {
    std::string clip;
    float volume;
    bool loop;
  };
  std::set<std::string> awaited_;
  std::vector<PlayRequest> plays_;  // oldest first
  std::optional<MusicRequest> music_;
};

}  // namespace Platform::Audio
