#pragma once
// The engine's small software mixer: one-shot voices that overlap and one music voice that may
// loop, summed into interleaved float frames (mono or stereo) at 48 kHz.
//
// The game thread asks for sounds; the device's audio thread calls Mix. Requests cross over
// through a short mutex-guarded queue that Mix empties at the start of each block; the voices
// themselves belong to the audio thread alone. A one-shot asked for at a game time starts at the
// matching sample of the output, not at the start of the block that takes it, so sounds asked
// for at even times sound evenly: the mixer keeps the game time of its next block's first sample,
// set by the first timed request and moved on with every block, and set again when the game's
// clock and the output drift apart by more than kResyncSeconds (a pause, a stall). Clips are held by shared pointer, so a clip that
// is playing never goes away under the audio thread. A clip of several takes (SoundClip::takes)
// plays one take per one-shot, never the take its previous play took.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/SoundClip.h"

namespace Platform::Audio {

class Mixer {
public:
  static constexpr int kSampleRate = SoundClip::kSampleRate;
  // One-shots beyond this many replace the oldest.
  static constexpr std::size_t kMaxVoices = 32;
  static constexpr double kResyncSeconds = 0.1;

  // channels: 1 or 2 (anything else is taken as 2). The seed drives the pitch variation.
  explicit Mixer(int channels = 2, std::uint32_t seed = 1);
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // --- game thread ---
  // Adds the clip, or replaces the one of the same name for the sounds started from now on.
  void AddClip(std::shared_ptr<const SoundClip> clip);
  bool HasClip(const std::string& name) const;
  std::shared_ptr<const SoundClip> FindClip(const std::string& name) const;
  // False for a clip the mixer does not know (nothing plays). `at`: the game clock's time of the
  // request, in seconds; untimed requests start with the next block.
  bool Play(const std::string& name, float volume);
  bool Play(const std::string& name, float volume, double at);
  // The same for a sound that should have started `late` seconds before `at` (its clip was not
  // there yet): it starts that far into its take, so it ends when it would have.
  bool Play(const std::string& name, float volume, double at, double late);
  // Replaces the music: the old one fades out quickly, the new one starts from its beginning.
  bool StartMusic(const std::string& name, float volume, bool loop);
  void StopMusic();
  // Scales everything; 0..1.
  void SetMasterVolume(float volume);
  float MasterVolume() const { return master_.load(); }
  // Set before the device starts calling Mix.
  void SetChannels(int channels);
  int Channels() const { return channels_.load(); }

  // --- audio thread ---
  // Writes `frames` interleaved frames (frames × Channels() floats), overwriting `out`.
  void Mix(float* out, int frames);
  // One-shot and music voices still sounding after the last Mix.
  int ActiveVoices() const { return activeVoices_.load(); }

private:
  enum class CommandKind { Play, StartMusic, StopMusic };
  struct Command {
    CommandKind kind = CommandKind::Play;
    std::shared_ptr<const SoundClip> clip;
    float volume = 1;
    float rate = 1;
    bool loop = false;
    double at = -1;  // game time; negative: untimed
    double late = 0;  // output seconds of the sound already gone at `at`
    int take = 0;
  };
  struct Voice {
    std::shared_ptr<const SoundClip> clip;
    double position = 0;  // in source samples
    double end = 0;       // where a one-shot's take ends, in source samples
    float rate = 1;
    float gain = 1;
    bool loop = false;
    // Music fades in and out over a few milliseconds so that starts and stops never click.
    float fade = 1;
    float fadeStep = 0;  // per frame; negative while fading out
    int delay = 0;       // frames of the current block before it starts
  };

  void Apply(const Command& c, int delay);
  // Where in a block of `frames` a timed request starts, or -1 when it belongs to a later block.
  int StartFrame(double at, int frames);
  // Adds the voice into `out`; false once it has finished.
  static bool Render(Voice& v, float* out, int frames, int channels);
  float NextJitter(float amount);  // game thread only
  int NextTake(const SoundClip& clip);  // game thread only

  mutable std::mutex clipsMutex_;
  std::map<std::string, std::shared_ptr<const SoundClip>> clips_;

  std::mutex queueMutex_;
  std::vector<Command> queue_;  // filled by the game thread
  std::vector<Command> taken_;  // the audio thread's copy, swapped in under the lock
  std::vector<Command> later_;  // audio thread only: timed requests due in a later block
  double blockTime_ = -1;       // audio thread only: game time of the next block's first frame

  std::vector<Voice> voices_;  // audio thread only
  std::vector<Voice> music_;   // audio thread only: the current music, and any fading out

  std::atomic<int> channels_;
  std::atomic<float> master_{1};
  std::atomic<int> activeVoices_{0};
  std::uint32_t jitterState_;
  std::map<std::string, int> lastTake_;  // game thread only: the take each clip played last
};

}  // namespace Platform::Audio
