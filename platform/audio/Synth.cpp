#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string_view>
#include <utility>

#include "engine/media/AudioClip.h"
#include "engine/media/AudioClipLibrary.h"
#include "platform/audio/ClipCache.h"
#include "platform/audio/Mixer.h"

namespace Platform::Audio {
using namespace Engine;
namespace {
constexpr double kRate = SoundClip::kSampleRate;
constexpr double kTwoPi = 6.283185307179586;

std::size_t Samples(double seconds) { return static_cast<std::size_t>(std::llround(seconds * kRate)); }

double MidiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Our own small generator (xorshift32), so that the noise is the same with every standard library.
class Noise {
public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  std::uint32_t Bits() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  double Unit() { return static_cast<double>(Bits() >> 8) / static_cast<double>(1u << 24); }  // [0, 1)
  double Signed() { return 2 * Unit() - 1; }                                                   // [-1, 1)

private:
  std::uint32_t state_;
};

// Per-clip seed, so that a clip does not change when another one is added or reordered.
std::uint32_t ClipSeed(std::uint32_t seed, const std::string& name) {
  std::uint32_t h = 2166136261u ^ seed;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h ? h : 1;
}

// A sine by recurrence (two multiplies a sample): the music has millions of samples to make.
class Sine {
public:
  Sine(double hz, double phase) {
    const double w = kTwoPi * hz / kRate;
    k_ = 2 * std::cos(w);
    y1_ = std::sin(phase - w);
    y2_ = std::sin(phase - 2 * w);
  }
  double Next() {
    const double y = k_ * y1_ - y2_;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

private:
  double k_, y1_, y2_;
};

// A tone of a few partials with an exponential decay, starting at `start` (wrapping round the
// buffer when `wrap`, so that loops continue seamlessly). The last `release` seconds fade out on a
// half cosine, so that every note ends on silence.
struct Partial {
  double ratio;
  double level;
  double decay;  // time constant in seconds
};
struct Tone {
  std::size_t start;
  double hz, seconds, amp, attack, release;
  const std::vector<Partial>* partials;
  bool wrap;
  double phase;
};

// Adds one tone into a buffer a run of samples at a time, with the very sums, in the very order,
// of adding it in one go: partial after partial, sample after sample.
class ToneWriter {
public:
  // Works out the envelope (its length in samples is the work it takes) into `env`, which is kept
  // by the caller for the next tone.
  ToneWriter(const Tone& tone, std::size_t bufferSize, std::vector<double>& env) : tone_(tone), env_(env) {
    n_ = Samples(tone.seconds);
    if (n_ == 0 || bufferSize == 0) {
      partial_ = tone.partials->size();
      return;
    }
    const std::size_t attackN = std::max<std::size_t>(1, std::min(n_, Samples(tone.attack)));
    const std::size_t taperN = std::max<std::size_t>(1, std::min(n_, Samples(tone.release)));
    // The envelope once for all partials; the taper's cosine by recurrence too.
    env.assign(n_, 1.0);
    for (std::size_t i = 0; i < attackN; ++i) env[i] = static_cast<double>(i) / static_cast<double>(attackN);
    Sine taper(0.5 * kRate / static_cast<double>(taperN), 3.141592653589793 / 2);  // cos(pi j / taperN)
    for (std::size_t i = n_ - taperN; i < n_; ++i) env[i] *= 0.5 + 0.5 * taper.Next();
    // Where the note lands: up to the buffer's end, then (wrapping) from its start.
    first_ = tone.start < bufferSize ? std::min(n_, bufferSize - tone.start) : 0;
    const std::size_t rest = tone.wrap ? std::min(n_ - first_, bufferSize) : 0;
    end_ = first_ + rest;
    setupWork_ = n_;
    partial_ = 0;
    BeginPartial();
  }

  // The envelope's share of the work, once.
  std::size_t TakeSetupWork() { return std::exchange(setupWork_, 0); }
  bool Done() const { return partial_ >= tone_.partials->size(); }

  // Adds up to `work` samples of the tone; the work done.
  std::size_t Add(std::vector<float>& buf, std::size_t work) {
    std::size_t done = 0;
    while (!Done() && done < work) {
      const std::size_t stop = std::min(end_, i_ + (work - done));
      done += stop - i_;
      for (; i_ < std::min(stop, first_); ++i_, g_ *= fall_)
        buf[tone_.start + i_] += static_cast<float>(env_[i_] * g_ * osc_.Next());
      for (; i_ < stop; ++i_, g_ *= fall_) buf[i_ - first_] += static_cast<float>(env_[i_] * g_ * osc_.Next());
      if (i_ >= end_) {
        ++partial_;
        BeginPartial();
      }
    }
    return done;
  }

private:
  // The next partial the buffer can hold (those at or over half the rate are left out).
  void BeginPartial() {
    for (; partial_ < tone_.partials->size(); ++partial_) {
      const Partial& p = (*tone_.partials)[partial_];
      if (tone_.hz * p.ratio >= kRate / 2) continue;
      osc_ = Sine(tone_.hz * p.ratio, tone_.phase * p.ratio);
      fall_ = std::exp(-1.0 / (p.decay * kRate));
      g_ = tone_.amp * p.level;
      i_ = 0;
      if (end_ > 0) return;
    }
  }

  Tone tone_;
  std::vector<double>& env_;
  std::size_t n_ = 0, first_ = 0, end_ = 0, i_ = 0, setupWork_ = 0;
  std::size_t partial_ = 0;
  Sine osc_{0, 0};
  double fall_ = 1, g_ = 0;
};

void AddTone(std::vector<float>& buf, std::size_t start, double hz, double seconds, double amp, double attack,
             double release, const std::vector<Partial>& partials, bool wrap, double phase = 0) {
  static thread_local std::vector<double> env;
  ToneWriter writer({start, hz, seconds, amp, attack, release, &partials, wrap, phase}, buf.size(), env);
  writer.Add(buf, std::numeric_limits<std::size_t>::max());
}

void FadeOutTail(std::vector<float>& buf, double seconds) {
  const std::size_t n = std::min(buf.size(), Samples(seconds));
  for (std::size_t i = 0; i < n; ++i) buf[buf.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

void Normalise(std::vector<float>& buf, float peak) {
  float top = 0;
  for (float v : buf) top = std::max(top, std::fabs(v));
  if (top <= 0) return;
  const float g = peak / top;
  for (float& v : buf) v *= g;
}

// A soft wooden tock that a phone's or a laptop's small speaker carries: a short body gliding down
// from 240 to 180 Hz whose overtones (two to four times up, where small speakers play) carry
// it, gone within 60 ms, and a 5 ms knock of noise kept under a few kHz so it does not hiss.
constexpr double kPlaceSeconds = 0.075;
void Place(std::vector<float>& b, Noise& rng) {
  struct Overtone {
    double ratio, level, decay;
  };
  static const Overtone kBody[] = {{1, 0.16, 0.016}, {2, 0.22, 0.012}, {3, 0.13, 0.008}, {4.2, 0.06, 0.005}};
  double phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double hz = 180 + 60 * std::exp(-t / 0.02);
    phase += kTwoPi * hz / kRate;
    const double attack = std::min(1.0, t / 0.001);
    double body = 0;
    for (const Overtone& o : kBody) body += o.level * std::exp(-t / o.decay) * std::sin(o.ratio * phase);
    b[i] += static_cast<float>(attack * body);
  }
  // The knock: noise through two one-pole low-passes at 2.5 kHz.
  const std::size_t clickN = Samples(0.005);
  const double a = 1 - std::exp(-kTwoPi * 2500 / kRate);
  double low1 = 0, low2 = 0;
  for (std::size_t i = 1; i < clickN; ++i) {
    low1 += a * (rng.Signed() - low1);
    low2 += a * (low1 - low2);
    b[i] += static_cast<float>(0.5 * low2 * (1 - static_cast<double>(i) / static_cast<double>(clickN)));
  }
  FadeOutTail(b, 0.005);
}

// 2, 3 or 4 notes of a C major chord, 60 ms apart, each a small soft bell.
constexpr double kArpeggioStep = 0.06, kArpeggioNote = 0.3;
constexpr double ArpeggioSeconds(int notes) { return kArpeggioStep * (notes - 1) + kArpeggioNote; }
void Arpeggio(std::vector<float>& b, int notes) {
  static const int kChord[] = {72, 76, 79, 84};
  const double step = kArpeggioStep, noteLen = kArpeggioNote;
  const std::vector<Partial> bell = {{1, 1, 0.09}, {2, 0.25, 0.05}, {3, 0.06, 0.03}};
  for (int k = 0; k < notes; ++k)
    AddTone(b, Samples(step * k), MidiHz(kChord[k]), noteLen, 0.2, 0.002, 0.1, bell, false);
  FadeOutTail(b, 0.005);
}

// A two-pole band-pass resonator (unit gain at its centre).
class Resonator {
public:
  Resonator(double hz, double q) {
    const double w = kTwoPi * hz / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    b0_ = alpha / a0, a1_ = -2 * std::cos(w) / a0, a2_ = (1 - alpha) / a0;
  }
  double Next(double x) {
    const double y = b0_ * (x - x2_) - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
  }

private:
  double b0_, a1_, a2_, x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// 40 ms of noise through a narrow band-pass around `f0` (two resonators of Q 3 in a row, so the
// band falls off steeply on both sides and the puff has no hiss), shaped into a puff.
constexpr double kBlastTakeSeconds = 0.04;
std::vector<float> BlastTake(Noise& rng, double f0, std::size_t n) {
  std::vector<float> b(n, 0.0f);
  Resonator first(f0, 3), second(f0, 3);
  const std::size_t attackN = Samples(0.002);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double y = second.Next(first.Next(rng.Signed()));
    const double t = static_cast<double>(i) / static_cast<double>(b.size());
    const double env = std::min(1.0, static_cast<double>(i) / static_cast<double>(attackN)) * (1 - t) * (1 - t);
    b[i] = static_cast<float>(y * env);
  }
  Normalise(b, 0.3f);
  return b;
}

// Takes of the puff around different centres, three semitones apart, so a row of cleared cells
// sounds like a row of different puffs rather than one sample repeated.
constexpr double kBlastCentres[] = {700, 840, 1000, 1190, 1410};
constexpr int kBlastTakes = static_cast<int>(std::size(kBlastCentres));

void Blast(std::vector<float>& b, Noise& rng) {
  auto out = b.begin();
  for (double f0 : kBlastCentres) {
    const std::vector<float> take = BlastTake(rng, f0, b.size() / kBlastTakes);
    out = std::copy(take.begin(), take.end(), out);
  }
}

// G then E, slowly, in a warm tone: the game is over, gently.
constexpr double kGameOverSeconds = 1.4;
void GameOver(std::vector<float>& b) {
  const std::vector<Partial> tone = {{1, 1, 0.5}, {2, 0.18, 0.3}, {3, 0.08, 0.2}};
  AddTone(b, 0, MidiHz(67), 0.7, 0.22, 0.03, 0.25, tone, false);
  AddTone(b, Samples(0.5), MidiHz(64), 0.9, 0.24, 0.03, 0.4, tone, false);
  FadeOutTail(b, 0.01);
}

// 10 ms: a high sine that dies at once, with a breath of noise.
constexpr double kClickSeconds = 0.01;
void Click(std::vector<float>& b, Noise& rng) {
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double attack = std::min(1.0, t / 0.0004);
    const double env = attack * std::exp(-t / 0.0022);
    b[i] = static_cast<float>(env * (0.22 * std::sin(kTwoPi * 3200 * t) + 0.03 * rng.Signed()));
  }
  FadeOutTail(b, 0.002);
}

// Ten bars of 4/4 at 80 bpm (exactly 30 s): a slow pad on pentatonic chords, a low pluck on the
// roots and a wandering pentatonic melody of plucks. Every note that rings past the end wraps
// round to the start, so the loop has no seam. The bass plucks each chord's root (98 to 165 Hz)
// and then its next tone, with strong overtones, rather than an octave lower where a phone's
// speaker gives nothing back; and the melody never rests more than two half beats in a row.
constexpr int kBars = 10, kBeatsPerBar = 4;
constexpr double kBeat = 60.0 / 80.0;
constexpr double kMusicSeconds = kBars * kBeatsPerBar * kBeat;
// The music's notes in the order they are added, from the seed's generator (nothing is added
// while they are chosen, so choosing them first changes no sample).
std::vector<Tone> MusicScore(Noise& rng) {
  // Chords built only of C D E G A, so that any melody note sits well over any chord.
  static const int kChords[kBars][3] = {{48, 55, 64}, {45, 52, 60}, {50, 57, 64}, {43, 50, 57}, {48, 55, 64},
                                        {45, 52, 60}, {52, 55, 62}, {43, 50, 57}, {45, 52, 60}, {43, 50, 57}};
  static const int kScale[] = {72, 74, 76, 79, 81, 84, 86, 88};
  constexpr int kScaleSize = 8;

  static const std::vector<Partial> pad = {{1, 1, 60}, {1.0012, 0.8, 60}, {2, 0.18, 60}};
  static const std::vector<Partial> pluck = {{1, 1, 0.45}, {2, 0.35, 0.22}, {3, 0.12, 0.15}};
  static const std::vector<Partial> bass = {{1, 1, 0.9}, {2, 0.45, 0.4}, {3, 0.15, 0.25}};

  std::vector<Tone> score;
  for (int bar = 0; bar < kBars; ++bar) {
    const std::size_t barStart = Samples(bar * kBeatsPerBar * kBeat);
    for (int note : kChords[bar])
      // Each chord swells in over a second and fades across the next one's swell.
      score.push_back({barStart, MidiHz(note), kBeatsPerBar * kBeat + 1.2, 0.05, 1.0, 1.6, &pad, true, rng.Unit() * kTwoPi});
    const int root = kChords[bar][0];
    score.push_back({barStart, MidiHz(root), 2.0, 0.08, 0.01, 0.4, &bass, true, 0});
    score.push_back({barStart + Samples(2 * kBeat), MidiHz(kChords[bar][1]), 1.6, 0.05, 0.01, 0.4, &bass, true, 0});
  }

  constexpr int kLongestRest = 2;  // half beats without a note; the next one always plays
  int degree = 2, resting = 0;
  for (int slot = 0; slot < kBars * kBeatsPerBar * 2; ++slot) {
    const int bar = slot / (kBeatsPerBar * 2), inBar = slot % (kBeatsPerBar * 2);
    const double chance = resting >= kLongestRest ? 1.0 : inBar == 0 ? 0.8 : (inBar % 2 == 0 ? 0.5 : 0.22);
    if (rng.Unit() >= chance) {
      ++resting;
      continue;
    }
    resting = 0;
    static const int kSteps[] = {-2, -1, -1, 0, 1, 1, 2};
    degree = std::clamp(degree + kSteps[rng.Bits() % 7], 0, kScaleSize - 1);
    if (inBar == 0) {
      // On the downbeat, settle on the nearest tone of the chord.
      for (int d = 0; d < kScaleSize; ++d) {
        const int up = std::min(degree + d, kScaleSize - 1), down = std::max(degree - d, 0);
        auto inChord = [&](int deg) {
          for (int c : kChords[bar])
            if ((kScale[deg] - c) % 12 == 0) return true;
          return false;
        };
        if (inChord(up)) { degree = up; break; }
        if (inChord(down)) { degree = down; break; }
      }
    }
    const double velocity = 0.75 + 0.25 * rng.Unit();
    score.push_back({Samples(slot * kBeat / 2), MidiHz(kScale[degree]), 1.6, 0.1 * velocity, 0.006, 0.3, &pluck, true, 0});
  }
  return score;
}
constexpr float kMusicPeak = 0.2f;  // under the effects: a bed, not a tune to follow
}  // namespace

const std::vector<std::string>& Synth::ClipNames() {
  static const std::vector<std::string> names = {"place", "single", "double", "multi", "blast", "gameover", "click", "music"};
  return names;
}

std::optional<Synth::Shape> Synth::ShapeOf(const std::string& name) {
  if (name == "place") return Shape{Samples(kPlaceSeconds), 1, 0.04f};
  if (name == "single") return Shape{Samples(ArpeggioSeconds(2)), 1, 0};
  if (name == "double") return Shape{Samples(ArpeggioSeconds(3)), 1, 0};
  if (name == "multi") return Shape{Samples(ArpeggioSeconds(4)), 1, 0};
  // One puff a cleared cell: each a different take, a little detuned.
  if (name == "blast") return Shape{kBlastTakes * Samples(kBlastTakeSeconds), kBlastTakes, 0.04f};
  if (name == "gameover") return Shape{Samples(kGameOverSeconds), 1, 0};
  if (name == "click") return Shape{Samples(kClickSeconds), 1, 0};
  if (name == "music") return Shape{Samples(kMusicSeconds), 1, 0};
  return std::nullopt;
}

float Synth::LengthOf(const std::string& name) {
  const std::optional<Shape> shape = ShapeOf(name);
  return shape ? SoundClip::TakeSeconds(shape->samples, shape->takes) : 0.0f;
}

void Synth::RegisterLengths() {
  for (const std::string& name : ClipNames()) Engine::AudioClipLibrary::Register({name, LengthOf(name)});
}

// What a clip in the making holds: the clip so far, its generator, and for the music the notes
// still to add and the pass over the clip it has got to.
struct Synth::Making::Impl {
  enum class Stage { Clear, Notes, Peak, Scale, Done };

  std::shared_ptr<SoundClip> clip;
  std::vector<float> levels;  // the clip's samples while it is made, kept as 16-bit at the end
  Noise rng;
  bool music = false;
  Stage stage = Stage::Clear;
  std::vector<Tone> score;
  std::size_t nextNote = 0;
  std::vector<double> env;  // the envelope of the note being added
  std::optional<ToneWriter> note;
  std::size_t at = 0;  // how far the pass over the clip has got
  float top = 0;       // the loudest sample so far
  std::size_t samples = 0;  // the clip's length
  std::size_t workDone = 0;

  explicit Impl(std::uint32_t seed) : rng(seed) {}

  // The clip takes its samples; the floats they were made in go.
  void Keep() {
    clip->SetSamples(levels);
    std::vector<float>().swap(levels);
    stage = Stage::Done;
  }

  // One of the quick clips, whole.
  void MakeQuick() {
    std::vector<float>& b = levels;
    const std::string& name = clip->name;
    if (name == "place") Place(b, rng);
    else if (name == "single") Arpeggio(b, 2);
    else if (name == "double") Arpeggio(b, 3);
    else if (name == "multi") Arpeggio(b, 4);
    else if (name == "blast") Blast(b, rng);
    else if (name == "gameover") GameOver(b);
    else if (name == "click") Click(b, rng);
    workDone += b.size();
    Keep();
  }

  // Up to `work` of the music: the clip's silence, its notes added one after the other, then the
  // loudest sample found and every sample scaled to the music's peak.
  void MakeMusic(std::size_t work) {
    std::vector<float>& b = levels;
    const auto spend = [&](std::size_t n) {
      work -= std::min(work, n);
      workDone += n;
    };
    while (work > 0 && stage != Stage::Done) {
      switch (stage) {
        case Stage::Clear: {
          // Silence first, a run at a time (the memory is taken at once, but not yet touched).
          b.reserve(samples);
          const std::size_t run = std::min(work, samples - b.size());
          b.insert(b.end(), run, 0.0f);
          spend(run);
          if (b.size() == samples) stage = Stage::Notes;
          break;
        }
        case Stage::Notes:
          if (!note) {
            if (nextNote == score.size()) {
              stage = Stage::Peak;
              at = 0;
              break;
            }
            note.emplace(score[nextNote++], b.size(), env);
            spend(note->TakeSetupWork());
          }
          spend(note->Add(b, work));
          if (note->Done()) note.reset();
          break;
        case Stage::Peak: {
          const std::size_t stop = std::min(b.size(), at + std::min(work, b.size()));
          spend(stop - at);
          for (; at < stop; ++at) top = std::max(top, std::fabs(b[at]));
          if (at == b.size()) {
            at = 0;
            if (top > 0) {
              stage = Stage::Scale;
              clip->samples.resize(b.size());
            } else {
              Keep();
            }
          }
          break;
        }
        case Stage::Scale: {
          // Scaled and kept as 16-bit samples in the same pass.
          const float g = kMusicPeak / top;
          const std::size_t stop = std::min(b.size(), at + std::min(work, b.size()));
          spend(stop - at);
          for (; at < stop; ++at) clip->samples[at] = SoundClip::Quantise(b[at] * g);
          if (at == b.size()) {
            std::vector<float>().swap(levels);
            stage = Stage::Done;
          }
          break;
        }
        case Stage::Done: break;
      }
    }
  }
};

Synth::Making::Making(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Synth::Making::~Making() = default;

bool Synth::Making::Continue(std::size_t work) {
  if (impl_->stage == Impl::Stage::Done) return true;
  if (impl_->music)
    impl_->MakeMusic(work);
  else
    impl_->MakeQuick();
  return Done();
}

bool Synth::Making::Done() const { return impl_->stage == Impl::Stage::Done; }

std::size_t Synth::Making::WorkDone() const { return impl_->workDone; }

std::shared_ptr<const SoundClip> Synth::Making::Take() { return Done() ? std::move(impl_->clip) : nullptr; }

std::unique_ptr<Synth::Making> Synth::Begin(const std::string& name) const {
  const std::optional<Shape> shape = ShapeOf(name);
  if (!shape) return nullptr;
  auto impl = std::make_unique<Making::Impl>(ClipSeed(seed_, name));
  impl->clip = std::make_shared<SoundClip>();
  SoundClip& clip = *impl->clip;
  clip.name = name;
  clip.takes = shape->takes;
  clip.pitchJitter = shape->pitchJitter;
  impl->samples = shape->samples;
  impl->music = name == "music";
  if (impl->music)
    impl->score = MusicScore(impl->rng);  // its samples come with the first slice
  else
    impl->levels.assign(shape->samples, 0.0f);
  return std::unique_ptr<Making>(new Making(std::move(impl)));
}

std::shared_ptr<const SoundClip> Synth::Make(const std::string& name) const {
  const std::unique_ptr<Making> making = Begin(name);
  if (!making) return nullptr;
  making->Continue(std::numeric_limits<std::size_t>::max());
  return making->Take();
}

void Synth::Install(Mixer& mixer, std::shared_ptr<const SoundClip> clip) {
  if (!clip) return;
  Engine::AudioClipLibrary::Register({clip->name, clip->Length()});
  mixer.AddClip(std::move(clip));
}

std::optional<std::uint64_t> Synth::CacheKey() const {
#ifdef TESSERA_SYNTH_FINGERPRINT
  std::uint64_t h = 14695981039346656037ull;
  const auto mix = [&h](std::uint64_t v) {
    for (int i = 0; i < 8; ++i, v >>= 8) h = (h ^ (v & 0xff)) * 1099511628211ull;
  };
  for (const char c : std::string_view(TESSERA_SYNTH_FINGERPRINT)) mix(static_cast<unsigned char>(c));
  mix(seed_);
  mix(static_cast<std::uint64_t>(SoundClip::kSampleRate));
  mix(ClipCache::kFormatVersion);
  return h;
#else
  return std::nullopt;
#endif
}

void Synth::InstallAll(Mixer& mixer) const {
  for (const std::string& name : ClipNames()) Install(mixer, Make(name));
}

}  // namespace Platform::Audio
