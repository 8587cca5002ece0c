/*
 * Records what the game asks of the device and, when passOn is set, forwards the call and returns
 * that device's answer. Without one, music, links and quitting are just noted, shares report
 * success unless the picture is empty, and picture files go through PngFile. Sounds are kept in a
 * ring of fixed size, while links, shares and captures grow in vectors; taking the sounds, links
 * or shares empties their record.
 */
#include "platform/headless/HeadlessDevice.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/headless/PngFile.h"

namespace Platform::Headless {
using namespace Engine;

void HeadlessDevice::PlayClip(const std::string& clip, float volume) {
  if (sounds_.empty()) sounds_.resize(kSoundRecord);
  // Until the ring is full firstSound_ stays 0 and this is the next unused slot. Once full it
  // lands on the oldest: with firstSound_ at 10 and 256 held, 266 % 256 is 10, so that slot is
  // overwritten and the start moves to 11.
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

// Copies the sounds instead of moving them, so the slots keep their string buffers for later
// clips. The dropped count is zeroed as well: read DroppedSounds() before this call.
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

ShareResult HeadlessDevice::SharePicture(const Picture& picture) {
  Share share;
  share.kind = "picture";
  share.time = Time::time();
  // Encoded just to learn the PNG's size; if that fails, the share is still recorded, with 0
  // bytes.
  if (!picture.Empty()) {
    std::string error;
    share.pngBytes = PngFile::Encode(picture.width, picture.height, picture.rgb, &error).size();
    share.width = picture.width;
    share.height = picture.height;
  }
  shares_.push_back(share);
  if (passOn) return passOn->SharePicture(picture);
  if (picture.Empty()) {
    Log::Error("share: there is no picture to share");
    return {};
  }
  return {ShareResult::Kind::Sent, "share sheet"};
}

ShareResult HeadlessDevice::ShareText(const std::string& text) {
  Share share;
  share.kind = "text";
  share.text = text;
  share.time = Time::time();
  shares_.push_back(share);
  if (passOn) return passOn->ShareText(text);
  return {ShareResult::Kind::Sent, "share sheet"};
}

bool HeadlessDevice::SavePicture(const std::string& path, const Picture& picture) {
  Capture capture{path, picture.width, picture.height, false};
  if (passOn) {
    capture.written = passOn->SavePicture(path, picture);
  } else if (path.empty()) {
    Log::Info("a capture of " + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
              " px kept in memory only: no data folder");
  } else {
    std::string error;
    capture.written = PngFile::Write(path, picture.width, picture.height, picture.rgb, &error);
    if (!capture.written) Log::Error("capture not saved: " + error);
  }
  // Recorded last, unlike a share, because the written flag is known only after the attempt; a
  // failed or memory-only save is recorded too.
  captures_.push_back(capture);
  return capture.written;
}

bool HeadlessDevice::LoadPicture(const std::string& path, Picture& out) {
  return passOn ? passOn->LoadPicture(path, out) : PngFile::Load(path, out);
}

std::vector<HeadlessDevice::Share> HeadlessDevice::TakeShares() {
  std::vector<Share> out;
  out.swap(shares_);
  return out;
}

}  // namespace Platform::Headless
