/*
 * Keeps one process-wide table of clips keyed by name. Each clip is normalised on its way in, and
 * lookups hand out copies or a plain length, so a caller's result is unaffected by later
 * replacement or removal.
 */
#include "engine/media/AudioClipLibrary.h"

#include <unordered_map>

namespace Engine {
namespace {
std::unordered_map<std::string, AudioClip>& Clips() {
  // Built on first use, so a registration made during static initialisation elsewhere still finds
  // a constructed table.
  static std::unordered_map<std::string, AudioClip> clips;
  return clips;
}
}  // namespace

void AudioClipLibrary::Register(const AudioClip& clip) {
  if (clip.name.empty()) return;
  // Through the constructor again: a clip built field by field may carry a bad length.
  Clips()[clip.name] = AudioClip(clip.name, clip.length);
}

std::optional<AudioClip> AudioClipLibrary::Find(const std::string& name) {
  auto it = Clips().find(name);
  if (it == Clips().end()) return std::nullopt;
  return it->second;
}

float AudioClipLibrary::LengthOf(const std::string& name) {
  auto it = Clips().find(name);
  return it == Clips().end() ? 0.0f : it->second.length;
}

void AudioClipLibrary::Remove(const std::string& name) { Clips().erase(name); }
void AudioClipLibrary::Clear() { Clips().clear(); }
std::size_t AudioClipLibrary::Count() { return Clips().size(); }

}  // namespace Engine
