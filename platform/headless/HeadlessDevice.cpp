#include "platform/headless/HeadlessDevice.h"

#include "engine/core/Time.h"

namespace Platform::Headless {
using namespace Engine;

void HeadlessDevice::PlayClip(const std::string& clip, float volume) {
  if (sounds_.empty()) sounds_.resize(kSoundRecord);
  std::size_t slot = (firstSound_ + soundCount_) % kSoundRecord;
  if (soundCount_ == kSoundRecord) {  // full: the oldest goes
    slot = firstSound_;
    firstSound_ = (firstSound_ + 1) % kSoundRecord;
    ++droppedSounds_;
  } else {
    ++soundCount_;
  }
  Sound& s = sounds_[slot];
  s.clip.assign(clip);  // the slot's buffer is reused
  s.volume = volume;
  s.time = Time::time();
  if (passOn) passOn->PlayClip(clip, volume);
}

void HeadlessDevice::StartMusic(const std::string& clip, float volume, bool loop) {
  musicPlaying = true;
  ++musicStarts;
  musicClip = clip;
  musicVolume = volume;
  musicLoop = loop;
  if (passOn) passOn->StartMusic(clip, volume, loop);
}

void HeadlessDevice::StopMusic() {
  musicPlaying = false;
  if (passOn) passOn->StopMusic();
}

void HeadlessDevice::OpenURL(const std::string& url) {
  urls_.push_back(url);
  if (passOn) passOn->OpenURL(url);
}

void HeadlessDevice::Quit() {
  quitRequested = true;
  if (passOn) passOn->Quit();
}

std::vector<HeadlessDevice::Sound> HeadlessDevice::TakeSounds() {
  std::vector<Sound> out;
  out.reserve(soundCount_);
  for (std::size_t i = 0; i < soundCount_; ++i) out.push_back(sounds_[(firstSound_ + i) % kSoundRecord]);
  firstSound_ = soundCount_ = 0;
  droppedSounds_ = 0;
  return out;
}

std::vector<std::string> HeadlessDevice::TakeOpenedUrls() {
  std::vector<std::string> out;
  out.swap(urls_);
  return out;
}

}  // namespace Platform::Headless
