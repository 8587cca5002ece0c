#pragma once
// A sound source on an object. A looping source is the music: the device has one music channel and
// the source that started it last owns it. A non-looping source plays its clip once per Play;
// PlayOneShot plays any clip on top. Sources that are muted, disabled or on an inactive object make
// no sound; a muted source still keeps its timeline, so unmuting a playing music source restarts it.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace Engine {

class AudioSource final : public Component {
public:
  std::string clip;  // a clip name (see AudioClipLibrary)
  float volume = 1;  // 0..1
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;

  AudioSource() = default;
  // Copies the settings; a copy is not playing and owns no music.
  AudioSource(const AudioSource& other);

  void Play();
  void Stop();
  void PlayOneShot(const std::string& clipName, float volumeScale = 1);
  // Looping: from Play until Stop. Otherwise until the clip's length has passed on the scaled clock.
  bool IsPlaying() const;
  // Whether the device's music is the one this source started.
  bool OwnsMusic() const;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  float EffectiveVolume(float scale) const;
  void StartMusic();
  void StopMusicIfOwner();

  bool playing_ = false;
  bool playingLoop_ = false;  // the loop flag as it was at Play
  std::string playingClip_;
  double endTime_ = 0;  // scaled clock; one-shot Play only
  bool appliedMute_ = false;
};

}  // namespace Engine
