#include "platform/audio/ClipsInTurn.h"

#include <exception>
#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/media/AudioClipLibrary.h"
#include "platform/audio/Synth.h"

namespace Platform::Audio {

void ClipsInTurn::Register() {
  if (registered_) return;
  registered_ = true;
  Synth::RegisterLengths();
  for (const bool slow : {false, true})
    for (const std::string& name : Synth::ClipNames())
      if (Synth::TakesLong(name) == slow) toMake_.push_back(name);
  for (const std::string& name : toMake_) early_.Expect(name);
}

bool ClipsInTurn::MakeNext(bool idle, double now) {
  if (toMake_.empty() || (!idle && Synth::TakesLong(toMake_.front()))) return false;
  const std::string name = toMake_.front();
  toMake_.erase(toMake_.begin());
  std::shared_ptr<const SoundClip> clip;
  try {
    clip = Synth().Make(name);
  } catch (const std::exception& e) {
    Engine::Log::Error("the sound " + name + " failed: " + e.what());
  }
  if (!clip) {
    Engine::Log::Error("the sound " + name + " could not be made");
    Engine::AudioClipLibrary::Remove(name);  // sources no longer wait for a sound that will not play
    early_.Failed(name);
  } else {
    early_.Arrived(mixer_, std::move(clip), now);
  }
  return true;
}

}  // namespace Platform::Audio
