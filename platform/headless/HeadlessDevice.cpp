#include "platform/headless/HeadlessDevice.h"

#include "engine/core/Time.h"

namespace Engine {

void HeadlessDevice::PlayClip(const std::string& clip, float volume) {
  sounds_.push_back({clip, volume, Time::time()});
}

void HeadlessDevice::StartMusic(const std::string& clip, float volume, bool loop) {
  musicPlaying = true;
  musicClip = clip;
  musicVolume = volume;
  musicLoop = loop;
}

void HeadlessDevice::StopMusic() { musicPlaying = false; }

void HeadlessDevice::OpenURL(const std::string& url) { urls_.push_back(url); }

std::vector<HeadlessDevice::Sound> HeadlessDevice::TakeSounds() {
  std::vector<Sound> out;
  out.swap(sounds_);
  return out;
}

std::vector<std::string> HeadlessDevice::TakeOpenedUrls() {
  std::vector<std::string> out;
  out.swap(urls_);
  return out;
}

}  // namespace Engine
