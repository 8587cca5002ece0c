#include "platform/sdl/SdlDevice.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Prefs.h"
#include "platform/audio/ClipCache.h"
#include "platform/audio/Synth.h"
#include "platform/common/DeviceFacts.h"
#include "platform/headless/PngFile.h"
#include "platform/sdl/PicturesFolder.h"

namespace Platform::Sdl {
using namespace Engine;
namespace {
// The libraries under the audio system (ALSA above all) write their own complaints straight to
// the process's stderr: eight lines on a machine without a sound card, before ours says the same in
// one. While the device is looked for, stderr goes to a scratch file, and what landed there comes
// back as debug lines (shown with --verbose). Nothing of ours may log inside this scope.
class AudioBackEndMessages {
public:
  AudioBackEndMessages() {
    std::fflush(stderr);
    scratch_ = std::tmpfile();
    if (!scratch_) return;
    saved_ = ::dup(STDERR_FILENO);
    if (saved_ < 0 || ::dup2(::fileno(scratch_), STDERR_FILENO) < 0) {
      if (saved_ >= 0) ::close(saved_);
      std::fclose(scratch_);
      scratch_ = nullptr;
    }
  }
  ~AudioBackEndMessages() {
    if (!scratch_) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    std::rewind(scratch_);
    char line[512];
    for (int kept = 0; kept < 64 && std::fgets(line, sizeof line, scratch_);) {
      std::string text(line);
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
      if (text.empty()) continue;
      Log::Debug("sound system: " + text);
      ++kept;
    }
    std::fclose(scratch_);
  }
  AudioBackEndMessages(const AudioBackEndMessages&) = delete;
  AudioBackEndMessages& operator=(const AudioBackEndMessages&) = delete;

private:
  std::FILE* scratch_ = nullptr;
  int saved_ = -1;
};

// A worker thread, or, when the system has no thread to give, a task the game thread runs when it
// takes its result (std::async falls back to deferred with both policies).
template <typename Task>
auto Launch(Task&& task) {
  return std::async(std::launch::async | std::launch::deferred, std::forward<Task>(task));
}

template <typename T>
bool Deferred(const std::future<T>& f) {
  return f.valid() && f.wait_for(std::chrono::seconds(0)) == std::future_status::deferred;
}

}  // namespace

SdlDevice::SdlDevice() = default;

SdlDevice::~SdlDevice() {
  CloseAudio();
  if (shortClipsWorker_.valid()) shortClipsWorker_.wait();  // first: it fulfils the short clips' futures
  for (auto& m : making_)
    if (m.second.valid()) m.second.wait();
}

void SdlDevice::TakeClip(const std::string& name, MadeClip made) {
  if (!made.problems.empty()) Log::Error("SdlDevice: " + made.problems);
  early_.Made(mixer_, name, std::move(made.clip), Time::unscaledTime());
}

void SdlDevice::Update() {
  // The first frame is drawn before any clip is made, so that the workers do not compete with
  // the start of the GL driver (with them beside it a first start's first frame took 17 to 21 ms
  // of the process's CPU, without them 9).
  if (clipsMade_ && !workersStarted_ && framesSeen_++ >= 1) StartWorkers();
  if (!workersStarted_) return;
  if (Deferred(shortClipsWorker_)) shortClipsWorker_.get();  // no thread: made here, once
  for (auto it = making_.begin(); it != making_.end();) {
    const std::future_status status = it->second.wait_for(std::chrono::seconds(0));
    if (status != std::future_status::ready && status != std::future_status::deferred) {
      ++it;
      continue;
    }
    TakeClip(it->first, it->second.get());
    it = making_.erase(it);
  }
}

void SdlDevice::FinishClips() {
  if (clipsMade_) StartWorkers();
  if (shortClipsWorker_.valid()) shortClipsWorker_.get();
  for (auto& m : making_) TakeClip(m.first, m.second.get());
  making_.clear();
}

std::string SdlDevice::LanguageName(const char* language, const char* country) {
  return Platform::LanguageName(language, country);
}

bool SdlDevice::IsValidDeviceId(const std::string& id) { return Platform::IsValidDeviceId(id); }

void SDLCALL SdlDevice::AudioCallback(void* user, Uint8* stream, int len) {
  auto* self = static_cast<SdlDevice*>(user);
  const int frameBytes = static_cast<int>(sizeof(float)) * self->mixer_.Channels();
  self->mixer_.Mix(reinterpret_cast<float*>(stream), len / frameBytes);
}

void SdlDevice::MakeClips() {
  if (clipsMade_) return;
  clipsMade_ = true;
  ReportMissingSounds();
  // The sources need only the clips' lengths, known without making a clip; the clips themselves
  // are read back or made on workers, so that no frame waits for them (even without a sound
  // device: the same sounds go silent then).
  Audio::Synth::RegisterLengths();
  // Every clip counts as being made from now on, so sounds asked for wait for it.
  for (const std::string& name : Audio::Synth::ClipNames()) {
    making_[name];
    early_.Expect(name);
  }
}

void SdlDevice::StartWorkers() {
  if (workersStarted_) return;
  workersStarted_ = true;
  const Audio::Synth synth;
  const std::optional<std::uint64_t> key = synth.CacheKey();
  // Shared with the workers, which may outlive this call.
  const auto cache = std::make_shared<const Audio::ClipCache>(key ? clipCacheFolder_ : std::string(), key.value_or(0));
  const auto keptOrMade = [synth, cache](const std::string& name) {
    MadeClip out;
    try {
      if ((out.clip = cache->Load(name, out.problems))) return out;
      std::string problem;
      auto made = synth.Make(name);
      if (made && !cache->Store(*made, problem)) out.problems += (out.problems.empty() ? "" : "; ") + problem;
      out.clip = std::move(made);
    } catch (const std::exception& e) {
      out.clip = nullptr;
      out.problems += (out.problems.empty() ? "" : "; ") + std::string("the sound ") + name + " failed: " + e.what();
    }
    return out;
  };
  // The short clips one after the other on one worker, in the order of ClipNames (the first
  // asked for is ready first); the music, which takes longest, on a worker of its own.
  std::vector<std::string> shortNames;
  std::vector<std::promise<MadeClip>> shortClips;
  for (const std::string& name : Audio::Synth::ClipNames()) {
    if (Audio::Synth::TakesLong(name)) {
      making_[name] = Launch([keptOrMade, name] { return keptOrMade(name); });
    } else {
      shortNames.push_back(name);
      making_[name] = shortClips.emplace_back().get_future();
    }
  }
  shortClipsWorker_ = Launch([keptOrMade, names = std::move(shortNames), promises = std::move(shortClips)]() mutable {
    for (std::size_t i = 0; i < names.size(); ++i) promises[i].set_value(keptOrMade(names[i]));
  });
}

bool SdlDevice::OpenAudio() {
  MakeClips();
  if (audioDevice_) return true;
  std::string failure;
  {
    const AudioBackEndMessages quiet;
    if (!audioInitialised_) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        failure = std::string("no sound: the audio system did not start (") + SDL_GetError() + "); playing silent";
      else
        audioInitialised_ = true;
    }
    if (audioInitialised_) {
      SDL_AudioSpec want{};
      want.freq = Audio::Mixer::kSampleRate;
      want.format = AUDIO_F32SYS;
      want.channels = 2;
      want.samples = 1024;  // about 21 ms: small enough to feel immediate, large enough never to starve
      want.callback = &SdlDevice::AudioCallback;
      want.userdata = this;
      mixer_.SetChannels(2);
      SDL_AudioSpec have{};
      // No changes allowed: SDL converts to whatever the hardware takes.
      audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
      if (!audioDevice_) failure = std::string("no sound device (") + SDL_GetError() + "); playing silent";
    }
  }
  if (!audioDevice_) {
    Log::Info(failure);
    return false;
  }
  SDL_PauseAudioDevice(audioDevice_, 0);
  return true;
}

void SdlDevice::CloseAudio() {
  if (audioDevice_) {
    SDL_CloseAudioDevice(audioDevice_);
    audioDevice_ = 0;
  }
  if (audioInitialised_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioInitialised_ = false;
  }
}

void SdlDevice::OpenURL(const std::string& url) {
  if (!MayOpenAddress(url)) return;
  if (SDL_OpenURL(url.c_str()) != 0) Log::Error("the system could not open " + url + ": " + SDL_GetError());
}

ShareResult SdlDevice::SharePicture(const Picture& picture) {
  if (picture.Empty()) {
    Log::Error("share: there is no picture to share");
    return {};
  }
  const std::string folder = PicturesFolder::Find();
  std::error_code ec;
  if (folder.empty() || (!std::filesystem::is_directory(folder, ec) && !std::filesystem::create_directories(folder, ec))) {
    Log::Error("share: no pictures folder to save the picture in (" + (folder.empty() ? std::string("no home") : folder) + ")");
    return {};
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
  const std::string path = PicturesFolder::NewFile(folder, stamp);
  std::string error;
  if (path.empty() || !PngFile::Write(path, picture.width, picture.height, picture.rgb, &error)) {
    Log::Error("share: the picture could not be saved: " + (path.empty() ? std::string("no free file name") : error));
    return {};
  }
  Log::Info("share: picture saved as " + path);
  return {ShareResult::Kind::PictureSaved, path};
}

ShareResult SdlDevice::ShareText(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    Log::Error(std::string("share: the text could not be put on the clipboard: ") + SDL_GetError());
    return {};
  }
  return {ShareResult::Kind::TextCopied, "clipboard"};
}

std::string SdlDevice::DeviceId() const {
  if (deviceId_.empty()) deviceId_ = StoredDeviceId();
  return deviceId_;
}

std::string SdlDevice::LocaleName(const std::string& locale) { return Platform::LocaleName(locale); }

std::string SdlDevice::SystemLanguage() const {
  // The POSIX order: LC_ALL over LC_MESSAGES over LANG (SDL itself reads only LANG and LANGUAGE).
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    const std::string name = LocaleName(value);
    if (!name.empty()) return name;
    break;  // the first one set decides; "C" or an unknown language leaves it to SDL's list
  }
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return "English";
  std::string name = "English";
  for (const SDL_Locale* l = locales; l->language; ++l) {
    if (KnownLanguageCode(l->language)) {
      name = LanguageName(l->language, l->country);
      break;
    }
  }
  SDL_free(locales);
  return name;
}

}  // namespace Platform::Sdl
