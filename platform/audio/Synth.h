#pragma once
// The game's sounds, synthesised at start-up from a seed: no sound files. Each clip is named by
// its purpose:
//   place     a soft wooden tock          single / double / multi   rising major arpeggios
//   blast     takes of a short noise puff gameover   a slow falling minor third
//   click     a tiny high tick            music      a calm pentatonic loop of 30 s at 80 bpm
// The same seed gives the same samples on every machine.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/SoundClip.h"

namespace Platform::Audio {

class Mixer;

class Synth {
public:
  static constexpr std::uint32_t kDefaultSeed = 0x5eed7e55u;

  explicit Synth(std::uint32_t seed = kDefaultSeed) : seed_(seed) {}

  static const std::vector<std::string>& ClipNames();
  // Clips that take long enough to make (the music: tens of milliseconds) that a front end
  // should make them off its main thread rather than hold up the first frame.
  static bool TakesLong(const std::string& name) { return name == "music"; }
  // How a clip is laid out, from the parameters it is made with: Make gives it exactly this many
  // samples in this many takes. Nullopt for a name that is not one of ClipNames().
  struct Shape {
    std::size_t samples = 0;
    int takes = 1;
    float pitchJitter = 0;
  };
  static std::optional<Shape> ShapeOf(const std::string& name);
  // One take's length in seconds, the same as SoundClip::Length of the made clip, known without
  // making it (0 for an unknown name).
  static float LengthOf(const std::string& name);
  // Registers every clip's name and length with Engine::AudioClipLibrary, so that sources know
  // how long each plays before its samples are there. Game thread only.
  static void RegisterLengths();
  // One clip, mono at SoundClip::kSampleRate; null for a name that is not one of ClipNames().
  // Safe on any thread (it touches nothing shared).
  std::shared_ptr<const SoundClip> Make(const std::string& name) const;
  // The same clip made a slice at a time (see Making); null for a name that is not one of
  // ClipNames(). Nothing is made until the first Continue.
  class Making;
  std::unique_ptr<Making> Begin(const std::string& name) const;
  // Hands the clip to the mixer and registers its name and length with Engine::AudioClipLibrary,
  // so that sources know how long it plays. Game thread only (the library is not locked).
  static void Install(Mixer& mixer, std::shared_ptr<const SoundClip> clip);
  // Makes and installs every clip.
  void InstallAll(Mixer& mixer) const;

  // What a kept clip must have been made with to be used again (see ClipCache): a hash of the
  // synthesis code's own text (taken by the build), this seed, the sample rate and the cache's
  // file version. Nullopt when the build took no hash: then nothing may be kept.
  std::optional<std::uint64_t> CacheKey() const;

private:
  std::uint32_t seed_;
};

// A clip made a slice at a time, for a thread that may not be held for long (the page's). Each
// Continue does about `work` units of it (a unit: one sample of one partial of one note, or one
// sample of a pass over the clip) and says whether the clip is whole. The music goes note by
// note, and no step of it is longer than its longest note's envelope (about 200,000 units); every
// other clip is quick and made whole by its first Continue. The samples are exactly Make's.
class Synth::Making {
public:
  ~Making();
  Making(const Making&) = delete;
  Making& operator=(const Making&) = delete;

  bool Continue(std::size_t work);
  bool Done() const;
  // The work done so far, in the units above.
  std::size_t WorkDone() const;
  // The whole clip, once it is done (null before, and after it was taken).
  std::shared_ptr<const SoundClip> Take();

private:
  friend class Synth;
  struct Impl;
  explicit Making(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace Platform::Audio
