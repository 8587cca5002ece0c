#include "platform/sdl/SdlDevice.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Prefs.h"
#include "platform/audio/Synth.h"

namespace Platform::Sdl {
using namespace Engine;
namespace {
struct LanguageCode {
  const char* code;
  const char* name;
};
// ISO 639-1 codes of the languages the game knows by name.
constexpr LanguageCode kLanguages[] = {
    {"en", "English"},   {"fr", "French"},     {"es", "Spanish"},  {"it", "Italian"},   {"de", "German"},
    {"ko", "Korean"},    {"zh", "Chinese"},    {"ja", "Japanese"}, {"ru", "Russian"},   {"pt", "Portuguese"},
    {"pl", "Polish"},    {"bn", "Bengali"},    {"bs", "Bosnian"},  {"ca", "Catalan"},   {"cs", "Czech"},
    {"cy", "Welsh"},     {"da", "Danish"},     {"fi", "Finnish"},  {"hi", "Hindi"},     {"hr", "Croatian"},
    {"hu", "Hungarian"}, {"id", "Indonesian"}, {"nl", "Dutch"},    {"sk", "Slovak"},    {"sq", "Albanian"},
    {"sr", "Serbian"},   {"sv", "Swedish"},    {"sw", "Swahili"},  {"ta", "Tamil"},     {"th", "Thai"},
    {"tr", "Turkish"},   {"vi", "Vietnamese"}, {"ar", "Arabic"},
};

bool EqualsIgnoringCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return *a == *b;
}

const char* Lookup(const char* language) {
  if (!language) return nullptr;
  for (const LanguageCode& l : kLanguages)
    if (EqualsIgnoringCase(language, l.code)) return l.name;
  return nullptr;
}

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

std::string NewDeviceId() {
  // Not a secret, only distinct per installation: the system's entropy, mixed with the clock.
  std::random_device rd;
  std::seed_seq seq{rd(), rd(), rd(), rd(),
                    static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()),
                    static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count())};
  std::mt19937_64 gen(seq);
  static const char* kHex = "0123456789abcdef";
  std::string id;
  for (int word = 0; word < 2; ++word) {
    std::uint64_t bits = gen();
    for (int i = 0; i < 16; ++i, bits >>= 4) id += kHex[bits & 0xf];
  }
  return id;
}
}  // namespace

SdlDevice::SdlDevice() = default;

SdlDevice::~SdlDevice() {
  CloseAudio();
  for (auto& m : making_)
    if (m.second.valid()) m.second.wait();
}

void SdlDevice::TakeClip(const std::string& name, std::shared_ptr<const Audio::SoundClip> clip) {
  if (!clip) {
    Log::Error("the sound " + name + " could not be made");
    return;
  }
  Audio::Synth::Install(mixer_, std::move(clip));
  if (pendingMusic_ && pendingMusic_->clip == name) {
    mixer_.StartMusic(pendingMusic_->clip, pendingMusic_->volume, pendingMusic_->loop);
    pendingMusic_.reset();
  }
}

void SdlDevice::Update() {
  for (auto it = making_.begin(); it != making_.end();) {
    if (it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      ++it;
      continue;
    }
    TakeClip(it->first, it->second.get());
    it = making_.erase(it);
  }
}

void SdlDevice::FinishClips() {
  for (auto& m : making_) TakeClip(m.first, m.second.get());
  making_.clear();
}

std::string SdlDevice::LanguageName(const char* language, const char* country) {
  const char* name = Lookup(language);
  if (!name) return "English";
  // Traditional characters: Taiwan, Hong Kong, Macao.
  if (std::strcmp(name, "Chinese") == 0 && country &&
      (EqualsIgnoringCase(country, "TW") || EqualsIgnoringCase(country, "HK") || EqualsIgnoringCase(country, "MO")))
    return "ChineseTW";
  return name;
}

bool SdlDevice::IsValidDeviceId(const std::string& id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

void SDLCALL SdlDevice::AudioCallback(void* user, Uint8* stream, int len) {
  auto* self = static_cast<SdlDevice*>(user);
  const int frameBytes = static_cast<int>(sizeof(float)) * self->mixer_.Channels();
  self->mixer_.Mix(reinterpret_cast<float*>(stream), len / frameBytes);
}

void SdlDevice::MakeClips() {
  if (!clipsMade_) {
    // Made even without a sound device: sources need the clips' lengths to know when they end.
    const Audio::Synth synth;
    for (const std::string& name : Audio::Synth::ClipNames()) {
      if (Audio::Synth::TakesLong(name))
        making_[name] = std::async(std::launch::async, [synth, name] { return synth.Make(name); });
      else
        Audio::Synth::Install(mixer_, synth.Make(name));
    }
    clipsMade_ = true;
  }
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

void SdlDevice::ReportMissing(const std::string& clip) {
  // Once a name: a game asking every frame for a sound that is not there would flood the log.
  if (!clipsMade_ || clip.empty() || !reportedMissing_.insert(clip).second) return;
  Log::Error("no sound named " + clip);
}

void SdlDevice::PlayClip(const std::string& clip, float volume) {
  // Timed by the frame that asked: sounds asked for at even times play evenly.
  if (!mixer_.Play(clip, volume, Time::unscaledTime())) ReportMissing(clip);
}

void SdlDevice::StartMusic(const std::string& clip, float volume, bool loop) {
  if (making_.count(clip)) {
    mixer_.StopMusic();  // the music asked for before replaces whatever played
    pendingMusic_ = MusicRequest{clip, volume, loop};
    return;
  }
  pendingMusic_.reset();
  if (!mixer_.StartMusic(clip, volume, loop)) ReportMissing(clip);
}

void SdlDevice::StopMusic() {
  pendingMusic_.reset();
  mixer_.StopMusic();
}

void SdlDevice::OpenURL(const std::string& url) {
  // Only web and mail addresses go to the system: anything else could start a local program.
  const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("mailto:", 0) == 0;
  if (!web || url.find_first_of(" \n\r\t") != std::string::npos) {
    Log::Error("not opening " + url + ": only web and mail addresses are opened");
    return;
  }
  Log::Info("opening " + url);
  if (SDL_OpenURL(url.c_str()) != 0) Log::Error("the system could not open " + url + ": " + SDL_GetError());
}

std::string SdlDevice::DeviceId() const {
  if (!deviceId_.empty()) return deviceId_;
  const std::string stored = Prefs::GetString(kDeviceIdKey);
  if (IsValidDeviceId(stored)) {
    deviceId_ = stored;
    return deviceId_;
  }
  if (!stored.empty()) Log::Error("the stored device id is malformed; making a new one");
  deviceId_ = NewDeviceId();
  Prefs::SetString(kDeviceIdKey, deviceId_);
  Prefs::Flush();  // kept from the first run on, even if this run does not end in order
  return deviceId_;
}

std::string SdlDevice::LocaleName(const std::string& locale) {
  // "de_AT.UTF-8@euro": the language before '_', '.' or '@', the country after '_'.
  const std::size_t end = locale.find_first_of("_.@");
  const std::string language = locale.substr(0, end);
  if (!Lookup(language.c_str())) return std::string();
  std::string country;
  if (end != std::string::npos && locale[end] == '_') country = locale.substr(end + 1, locale.find_first_of(".@", end) - end - 1);
  return LanguageName(language.c_str(), country.c_str());
}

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
    if (Lookup(l->language)) {
      name = LanguageName(l->language, l->country);
      break;
    }
  }
  SDL_free(locales);
  return name;
}

}  // namespace Platform::Sdl
