#pragma once
// Synthesised clips kept on disk between runs, so that a start reads them back instead of making
// them again. One file a clip, named by the clip and the key of the synthesis that made it; the
// key changes whenever the synthesis code, its seed, the sample rate or the file layout changes,
// so a clip made by other code is never read back. A file that is short, damaged or of another
// key is ignored (a damaged one with a log line) and the clip is made anew.
//
// Files are written to a temporary name and renamed over the old one, so that a reader (another
// copy of the game starting) never sees half a file. Storing a clip removes that clip's files of
// other keys. It keeps no state beyond the folder and logs nothing itself (the log belongs to the
// game thread): what went wrong comes back in `problem`, for the caller to log. So a worker
// thread may load and store one clip while the game thread does another.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/SoundClip.h"

namespace Platform::Audio {

class ClipCache {
public:
  // Bumped whenever the file layout below changes.
  static constexpr std::uint32_t kFormatVersion = 4;

  // $XDG_CACHE_HOME/tessera/sounds, or ~/.cache/tessera/sounds when XDG_CACHE_HOME is unset or
  // not an absolute path; empty (no cache) when neither is there.
  static std::string DefaultFolder();

  // An empty folder keeps nothing: Load finds nothing and Store writes nothing.
  ClipCache(std::string folder, std::uint64_t key) : folder_(std::move(folder)), key_(key) {}

  // The clip of that name made with this key, or null: not kept yet (`problem` left empty), or a
  // file that cannot be used (`problem` says why).
  std::shared_ptr<const SoundClip> Load(const std::string& name, std::string& problem) const;
  // Writes the clip (creating the folder); false, with `problem` set, when it cannot.
  bool Store(const SoundClip& clip, std::string& problem) const;

  // The file of that clip under this key; empty for a name that is not a plain clip name
  // (lower-case letters, digits, '_' and '-').
  std::string PathOf(const std::string& name) const;

private:
  std::string folder_;
  std::uint64_t key_;
};

}  // namespace Platform::Audio
