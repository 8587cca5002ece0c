/*
 * Works through a queue of clip names, a frame's share at a time; a name leaves it only once its
 * clip was made or failed. Register fills the queue, so MakeNext has nothing to do before it.
 */
#include "platform/audio/ClipsInTurn.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"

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

bool ClipsInTurn::MakeNext(double now, const std::function<bool()>& more) {
  if (toMake_.empty()) return false;
  const std::string name = toMake_.front();
  const bool slow = Synth::TakesLong(name);
  std::shared_ptr<const SoundClip> clip;
  try {
    if (!slow) {
      clip = Synth().Make(name);
    } else {
      if (!making_) making_ = Synth().Begin(name);
      if (making_) {
        ++slices_;
        while (!making_->Continue(kStep) && more()) {
        }
        // The name stays at the front and making_ stays alive, so the next call resumes the same
        // clip.
        if (!making_->Done()) return true;  // more of it next frame
        clip = making_->Take();
      }
    }
  } catch (const std::exception& e) {
    Engine::Log::Error("the sound " + name + " failed: " + e.what());
  }
  // Needed after an exception too, or the next slow name would continue this making.
  making_.reset();
  toMake_.erase(toMake_.begin());
  early_.Made(mixer_, name, std::move(clip), now);  // whole, or let go of
  return true;
}

}  // namespace Platform::Audio
