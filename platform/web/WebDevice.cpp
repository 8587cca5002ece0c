#include "platform/web/WebDevice.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Prefs.h"
#include "platform/common/DeviceFacts.h"
#include "platform/audio/Synth.h"

namespace Platform::Web {
using namespace Engine;
namespace {
// The address has been checked: a web or mail address, no quotes or spaces.
EM_JS(void, OpenInNewTab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
EM_JS(int, BrowserOnline, (), { return navigator.onLine ? 1 : 0; });
// The browser's languages, most preferred first, one per line.
EM_JS(char*, BrowserLanguages, (), {
  var list = (navigator.languages && navigator.languages.length) ? navigator.languages : [navigator.language || ""];
  var text = list.join('\n');
  var size = lengthBytesUTF8(text) + 1;
  var at = _malloc(size);
  stringToUTF8(text, at, size);
  return at;
});
}  // namespace

std::string WebDevice::DeviceId() const {
  if (deviceId_.empty() && Prefs::InUse()) deviceId_ = StoredDeviceId();
  return deviceId_;
}

std::string WebDevice::SystemLanguage() const {
  char* text = BrowserLanguages();
  std::string languages = text ? text : "";
  std::free(text);
  for (std::size_t at = 0; at <= languages.size();) {
    const std::size_t end = std::min(languages.find('\n', at), languages.size());
    const std::string name = LocaleName(languages.substr(at, end - at));
    if (!name.empty()) return name;
    at = end + 1;
  }
  return "English";
}

void WebDevice::MakeQuickClips() {
  const Audio::Synth synth;
  slow_.clear();
  for (const std::string& name : Audio::Synth::ClipNames()) {
    if (Audio::Synth::TakesLong(name))
      slow_.push_back(name);
    else
      Audio::Synth::Install(mixer_, synth.Make(name));
  }
}

bool WebDevice::MakeSlowClip() {
  if (slow_.empty()) return false;
  const std::string name = slow_.front();
  slow_.erase(slow_.begin());
  auto clip = Audio::Synth().Make(name);
  if (!clip) {
    Log::Error("the sound " + name + " could not be made");
  } else {
    Audio::Synth::Install(mixer_, std::move(clip));
    if (pendingMusic_ && pendingMusic_->clip == name) {
      mixer_.StartMusic(pendingMusic_->clip, pendingMusic_->volume, pendingMusic_->loop);
      pendingMusic_.reset();
    }
  }
  return true;
}

float* WebDevice::Mix(int frames) {
  frames = std::clamp(frames, 0, 16384);
  block_.resize(static_cast<std::size_t>(frames) * 2);
  mixer_.Mix(block_.data(), frames);
  return block_.data();
}

void WebDevice::ReportMissing(const std::string& clip) {
  if (clip.empty() || !reportedMissing_.insert(clip).second) return;
  Log::Error("no sound named " + clip);
}

void WebDevice::PlayClip(const std::string& clip, float volume) {
  if (!mixer_.Play(clip, volume, Time::unscaledTime())) ReportMissing(clip);
}

void WebDevice::StartMusic(const std::string& clip, float volume, bool loop) {
  if (std::find(slow_.begin(), slow_.end(), clip) != slow_.end()) {
    mixer_.StopMusic();
    pendingMusic_ = MusicRequest{clip, volume, loop};
    return;
  }
  pendingMusic_.reset();
  if (!mixer_.StartMusic(clip, volume, loop)) ReportMissing(clip);
}

void WebDevice::StopMusic() {
  pendingMusic_.reset();
  mixer_.StopMusic();
}

void WebDevice::OpenURL(const std::string& url) {
  // Only web and mail addresses: anything else (javascript:, data:, file:) could run in the page.
  const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("mailto:", 0) == 0;
  if (!web || url.find_first_of(" \n\r\t\"'<>\\") != std::string::npos) {
    Log::Error("not opening " + url + ": only web and mail addresses are opened");
    return;
  }
  Log::Info("opening " + url);
  OpenInNewTab(url.c_str());
}

NetworkReachability WebDevice::Reachability() const {
  return BrowserOnline() ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

}  // namespace Platform::Web
