#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>

namespace Platform::Audio {
namespace {
constexpr int kFadeInFrames = Mixer::kSampleRate / 100;  // 10 ms
constexpr int kFadeOutFrames = Mixer::kSampleRate / 33;  // about 30 ms
constexpr std::size_t kMaxMusicVoices = 4;  // the current music and the ones still fading out

// NaN and infinities become 0 here, because a NaN gain would spread through the sum and survive
// the final clamp.
float SafeVolume(float v) {
  if (!std::isfinite(v) || v < 0) return 0;
  return v > 1 ? 1 : v;
}
}  // namespace

Mixer::Mixer(int channels, std::uint32_t seed) : channels_(channels == 1 ? 1 : 2), jitterState_(seed ? seed : 1) {
  // The audio thread never allocates: room for every voice and a block's worth of requests.
  voices_.reserve(kMaxVoices);
  music_.reserve(kMaxMusicVoices);
  queue_.reserve(64);
  taken_.reserve(128);
  later_.reserve(64);
}

void Mixer::AddClip(std::shared_ptr<const SoundClip> clip) {
  if (!clip || clip->name.empty()) return;
  std::lock_guard<std::mutex> lock(clipsMutex_);
  // The key is read before the assignment empties the pointer. Voices already playing a replaced
  // clip keep it through their own reference.
  clips_[clip->name] = std::move(clip);
}

bool Mixer::HasClip(const std::string& name) const { return FindClip(name) != nullptr; }

std::shared_ptr<const SoundClip> Mixer::FindClip(const std::string& name) const {
  std::lock_guard<std::mutex> lock(clipsMutex_);
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

float Mixer::NextJitter(float amount) {
  if (!(amount > 0)) return 1;
  // The low bits of such a generator repeat quickly, so only the top 24 are used; they fit a float
  // exactly, which keeps unit below 1. An amount of 0.05 gives rates from 0.95 up to 1.05.
  jitterState_ = jitterState_ * 1664525u + 1013904223u;
  const float unit = static_cast<float>(jitterState_ >> 8) / static_cast<float>(1u << 24);  // [0, 1)
  return 1 + amount * (2 * unit - 1);
}

int Mixer::NextTake(const SoundClip& clip) {
  const int takes = clip.Takes();
  if (takes <= 1) return 0;
  // Any take but the last one played: one of the others, by the same seeded generator.
  jitterState_ = jitterState_ * 1664525u + 1013904223u;
  auto [it, fresh] = lastTake_.try_emplace(clip.name, -1);
  int take = static_cast<int>((jitterState_ >> 8) % static_cast<std::uint32_t>(fresh ? takes : takes - 1));
  if (!fresh && take >= it->second) ++take;
  it->second = take;
  return take;
}

bool Mixer::Play(const std::string& name, float volume) { return Play(name, volume, -1, 0); }

bool Mixer::Play(const std::string& name, float volume, double at) { return Play(name, volume, at, 0); }

bool Mixer::Play(const std::string& name, float volume, double at, double late) {
  auto clip = FindClip(name);
  if (!clip || clip->samples.empty()) return false;
  std::lock_guard<std::mutex> lock(queueMutex_);
  Command c;
  c.kind = CommandKind::Play;
  c.rate = NextJitter(std::min(clip->pitchJitter, 0.5f));
  c.take = NextTake(*clip);
  c.clip = std::move(clip);
  c.volume = SafeVolume(volume);
  c.at = std::isfinite(at) && at >= 0 ? at : -1;
  c.late = std::isfinite(late) && late > 0 ? late : 0;
  queue_.push_back(std::move(c));
  return true;
}

bool Mixer::StartMusic(const std::string& name, float volume, bool loop) {
  auto clip = FindClip(name);
  if (!clip || clip->samples.empty()) return false;
  std::lock_guard<std::mutex> lock(queueMutex_);
  Command c;
  c.kind = CommandKind::StartMusic;
  c.clip = std::move(clip);
  c.volume = SafeVolume(volume);
  c.loop = loop;
  queue_.push_back(std::move(c));
  return true;
}

void Mixer::StopMusic() {
  std::lock_guard<std::mutex> lock(queueMutex_);
  Command c;
  c.kind = CommandKind::StopMusic;
  queue_.push_back(std::move(c));
}

void Mixer::SetMasterVolume(float volume) { master_.store(SafeVolume(volume)); }

void Mixer::SetChannels(int channels) { channels_.store(channels == 1 ? 1 : 2); }

int Mixer::StartFrame(double at, int frames) {
  // A request is taken by the first block mixed after it, so the block before that one spans
  // the game times of the requests it takes. The first request (or the first after the clocks
  // drifted apart) puts itself one block ahead: from then on every request lands a steady
  // latency of one to two blocks after its time.
  const double blockLength = static_cast<double>(frames) / kSampleRate;
  // With blocks of 480 frames (0.01 s), a first request at 5.000 sets the block time to 4.990. Its
  // offset is then 480, past the block, so it is held; the next block begins at 5.000 and starts
  // it on frame 0. A request at 5.004 taken by that block starts on frame 192.
  if (blockTime_ < 0 || at < blockTime_ - kResyncSeconds || at > blockTime_ + 2 * blockLength + kResyncSeconds)
    blockTime_ = at - blockLength;
  const double offset = std::round((at - blockTime_) * kSampleRate);
  if (offset >= frames) return -1;
  return offset > 0 ? static_cast<int>(offset) : 0;  // a little late: at once
}

void Mixer::Apply(const Command& c, int delay) {
  switch (c.kind) {
    case CommandKind::Play: {
      if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
      Voice v;
      v.clip = c.clip;
      const double takeLength = static_cast<double>(c.clip->TakeLength());
      v.position = takeLength * c.take;
      v.end = v.position + takeLength;
      // Source samples advance by the rate each output frame; a take already over ends at once.
      v.position += std::min(takeLength, std::round(c.late * kSampleRate) * static_cast<double>(c.rate));
      v.rate = c.rate;
      v.gain = c.volume;
      v.delay = delay;
      voices_.push_back(std::move(v));
      break;
    }
    case CommandKind::StartMusic:
    case CommandKind::StopMusic:
      for (Voice& m : music_)
        if (m.fadeStep >= 0) m.fadeStep = -1.0f / kFadeOutFrames;
      if (c.kind == CommandKind::StopMusic) break;
      // Beyond a few fading voices, the oldest is dropped (its fade is nearly done anyway).
      if (music_.size() >= kMaxMusicVoices) music_.erase(music_.begin());
      {
        Voice v;
        v.clip = c.clip;
        v.end = static_cast<double>(c.clip->samples.size());
        v.gain = c.volume;
        v.loop = c.loop;
        v.fade = 0;
        v.fadeStep = 1.0f / kFadeInFrames;
        music_.push_back(std::move(v));
      }
      break;
  }
}

bool Mixer::Render(Voice& v, float* out, int frames, int channels) {
  const std::vector<std::int16_t>& s = v.clip->samples;
  constexpr float kScale = 1.0f / SoundClip::kFullScale;
  // A one-shot stops at its take's end; a loop wraps round the whole of the samples.
  const std::size_t count = v.loop ? s.size() : std::min(s.size(), static_cast<std::size_t>(v.end));
  const double end = static_cast<double>(count);
  if (count == 0) return false;
  const int first = std::min(v.delay, frames);
  v.delay -= first;
  if (v.rate == 1.0f && v.fadeStep == 0 && v.position == std::floor(v.position)) {
    // Music at its steady level (most of every block while it plays): whole runs of samples, as the
    // loop below would take them one by one.
    const float gain = v.gain, fade = v.fade;
    for (int f = first; f < frames;) {
      if (v.position >= end) {
        if (!v.loop) return false;
        v.position = std::fmod(v.position, end);
      }
      const auto i = static_cast<std::size_t>(v.position);
      const int run = static_cast<int>(std::min<std::size_t>(count - i, static_cast<std::size_t>(frames - f)));
      float* frame = out + static_cast<std::ptrdiff_t>(f) * channels;
      for (int k = 0; k < run; ++k, frame += channels) {
        const float y = static_cast<float>(s[i + static_cast<std::size_t>(k)]) * kScale * gain * fade;
        for (int ch = 0; ch < channels; ++ch) frame[ch] += y;
      }
      f += run;
      v.position += run;
    }
    return v.loop || v.position < end;
  }
  for (int f = first; f < frames; ++f) {
    if (v.position >= end) {
      if (!v.loop) return false;
      v.position = std::fmod(v.position, end);
    }
    const auto i = static_cast<std::size_t>(v.position);
    const auto frac = static_cast<float>(v.position - static_cast<double>(i));
    float x = static_cast<float>(s[i]) * kScale;
    if (frac > 0) {
      const float next = static_cast<float>(i + 1 < count ? s[i + 1] : (v.loop ? s[0] : std::int16_t{0})) * kScale;
      x += (next - x) * frac;
    }
    if (v.fadeStep != 0) {
      v.fade += v.fadeStep;
      if (v.fade >= 1) {
        v.fade = 1;
        v.fadeStep = 0;
      } else if (v.fade <= 0) {
        return false;
      }
    }
    const float y = x * v.gain * v.fade;
    float* frame = out + static_cast<std::ptrdiff_t>(f) * channels;
    for (int ch = 0; ch < channels; ++ch) frame[ch] += y;
    v.position += v.rate;
  }
  return v.loop || v.position < end;
}

void Mixer::Mix(float* out, int frames) {
  if (!out || frames <= 0) return;
  const int channels = channels_.load();
  const std::size_t total = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
  std::fill(out, out + total, 0.0f);

  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    // taken_ was cleared by the previous block, so the swap hands the game thread an empty queue
    // and holds the lock only briefly.
    taken_.swap(queue_);
  }
  // Requests held from earlier blocks come first, in the order they were made.
  if (!later_.empty()) {
    taken_.insert(taken_.begin(), std::make_move_iterator(later_.begin()), std::make_move_iterator(later_.end()));
    later_.clear();
  }
  for (Command& c : taken_) {
    if (c.kind != CommandKind::Play || c.at < 0) {
      Apply(c, 0);
      continue;
    }
    const int start = StartFrame(c.at, frames);
    if (start < 0)
      later_.push_back(std::move(c));
    else
      Apply(c, start);
  }
  taken_.clear();
  if (blockTime_ >= 0) blockTime_ += static_cast<double>(frames) / kSampleRate;

  auto renderAll = [&](std::vector<Voice>& list) {
    // Render both mixes and reports the end, which works because remove_if calls it exactly once
    // per voice. It also keeps the survivors in order, as Apply needs to find the oldest.
    list.erase(std::remove_if(list.begin(), list.end(), [&](Voice& v) { return !Render(v, out, frames, channels); }),
               list.end());
  };
  renderAll(voices_);
  renderAll(music_);

  const float master = master_.load();
  // Clamping comes after the master volume: voices summing to 1.5 at a master of 0.5 give 0.75,
  // unclipped.
  for (std::size_t i = 0; i < total; ++i) out[i] = std::clamp(out[i] * master, -1.0f, 1.0f);
  activeVoices_.store(static_cast<int>(voices_.size() + music_.size()));
}

}  // namespace Platform::Audio
