/*
 * Turns a component's settings into device calls along two paths: a looping clip goes to the
 * single music channel, any other clip is fired once and then only timed. Play copies the clip,
 * loop and mute settings into private fields, so later edits to clip or loop do not alter what is
 * under way. A shared handle names the source that last started music, and a source stops the
 * channel only while that handle points to it.
 */
#include "engine/media/AudioSource.h"

#include <cmath>

#include "engine/core/Handle.h"
#include "engine/core/Time.h"
#include "engine/media/AudioClipLibrary.h"
#include "engine/services/DeviceServices.h"

namespace Engine {
namespace {
// The source whose clip is the device's music; empty when none of ours is.
Handle<AudioSource>& MusicOwner() {
  static Handle<AudioSource> owner;
  return owner;
}

float SafeUnit(float v) { return std::isfinite(v) ? (v < 0 ? 0.0f : (v > 1 ? 1.0f : v)) : 0.0f; }
}  // namespace

AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      mute(other.mute) {}

float AudioSource::EffectiveVolume(float scale) const {
  // A scale may exceed 1, but the product is clamped again: volume 0.5 with scale 3 gives 1.5,
  // sent as 1. A scale that is NaN, infinite or negative gives silence.
  const float s = std::isfinite(scale) && scale > 0 ? scale : 0.0f;
  return SafeUnit(SafeUnit(volume) * s);
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled() || clip.empty()) return;
  playing_ = true;
  playingLoop_ = loop;
  playingClip_ = clip;
  appliedMute_ = mute;
  if (playingLoop_) {
    if (!mute) StartMusic();
    return;
  }
  // A non-looping Play replaces whatever music this source had started.
  StopMusicIfOwner();
  endTime_ = Time::time() + AudioClipLibrary::LengthOf(playingClip_);
  if (!mute) Services::Device().PlayClip(playingClip_, EffectiveVolume(1));
}

void AudioSource::Stop() {
  StopMusicIfOwner();
  playing_ = false;
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
  if (!IsActiveAndEnabled() || mute || clipName.empty()) return;
  Services::Device().PlayClip(clipName, EffectiveVolume(volumeScale));
}

bool AudioSource::IsPlaying() const {
  if (!playing_) return false;
  if (playingLoop_) return true;
  return Time::time() < endTime_ - Time::kEpsilon;
}

bool AudioSource::OwnsMusic() const { return MusicOwner().Get() == this; }

void AudioSource::StartMusic() {
  // The previous owner is replaced without being told. Its own later Stop then finds it is not the
  // owner and leaves this music running.
  MusicOwner() = Handle<AudioSource>(this);
  Services::Device().StartMusic(playingClip_, EffectiveVolume(1), true);
}

void AudioSource::StopMusicIfOwner() {
  if (!OwnsMusic()) return;
  MusicOwner().Reset();
  Services::Device().StopMusic();
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::Update() {
  // Only a change of the flag acts, so two looping sources never take the music from each other.
  if (mute == appliedMute_) return;
  appliedMute_ = mute;
  if (!playing_ || !playingLoop_) return;
  if (mute)
    StopMusicIfOwner();
  else
    StartMusic();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace Engine
