#include "platform/audio/ClipCache.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>


namespace Platform::Audio {
namespace {
namespace fs = std::filesystem;

constexpr char kMagic[4] = {'T', 'S', 'C', 'L'};
constexpr const char* kExtension = ".clip";
// Ten minutes of sound: far beyond any clip the game makes, so a count above it is damage.
constexpr std::uint64_t kMaxSamples = 10ull * 60 * SoundClip::kSampleRate;
constexpr std::uint32_t kMaxTakes = 64;

// The header, field by field: magic, format version, key, sample rate, pitch jitter, sample
// count, the takes the samples hold, checksum of the samples' bytes; then the samples, native
// 16-bit integers (before version 4 they were floats: such a file is refused and made anew).
struct Header {
  char magic[4];
  std::uint32_t version;
  std::uint64_t key;
  std::uint32_t sampleRate;
  float pitchJitter;
  std::uint64_t count;
  std::uint32_t takes;  // the takes the samples hold, one after the other
  std::uint64_t checksum;
};

// FNV-1a over 64-bit words (the tail byte by byte): the music is millions of bytes, read back at
// every start.
std::uint64_t Checksum(const void* data, std::size_t size) {
  constexpr std::uint64_t kPrime = 1099511628211ull;
  std::uint64_t h = 14695981039346656037ull;
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, bytes + i, sizeof w);
    h = (h ^ w) * kPrime;
  }
  for (; i < size; ++i) h = (h ^ bytes[i]) * kPrime;
  return h;
}

bool PlainName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (const char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
  return true;
}

std::string Hex(std::uint64_t v) {
  static const char* kDigits = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i, v >>= 4) out[static_cast<std::size_t>(i)] = kDigits[v & 0xf];
  return out;
}

std::string Absolute(const char* path) { return path && path[0] == '/' ? std::string(path) : std::string(); }
}  // namespace

std::string ClipCache::DefaultFolder() {
  if (const std::string xdg = Absolute(std::getenv("XDG_CACHE_HOME")); !xdg.empty()) return xdg + "/tessera/sounds";
  if (const std::string home = Absolute(std::getenv("HOME")); !home.empty()) return home + "/.cache/tessera/sounds";
  return {};
}

std::string ClipCache::PathOf(const std::string& name) const {
  if (folder_.empty() || !PlainName(name)) return {};
  return folder_ + "/" + name + "-" + Hex(key_) + kExtension;
}

std::shared_ptr<const SoundClip> ClipCache::Load(const std::string& name, std::string& problem) const {
  const std::string path = PathOf(name);
  if (path.empty()) return nullptr;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;  // not made yet
  auto damaged = [&](const char* why) -> std::shared_ptr<const SoundClip> {
    problem = "the kept sound " + path + " " + why + "; it is made anew";
    return nullptr;
  };
  Header h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return damaged("is shorter than its header");
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.version != kFormatVersion) return damaged("is not a clip file of this version");
  if (h.key != key_ || h.sampleRate != static_cast<std::uint32_t>(SoundClip::kSampleRate))
    return damaged("was made by other synthesis");
  if (h.count > kMaxSamples || !std::isfinite(h.pitchJitter) || h.pitchJitter < 0 || h.pitchJitter > 1 || h.takes < 1 ||
      h.takes > kMaxTakes)
    return damaged("has a header out of range");
  auto clip = std::make_shared<SoundClip>();
  clip->name = name;
  clip->pitchJitter = h.pitchJitter;
  clip->takes = static_cast<int>(h.takes);
  clip->samples.resize(static_cast<std::size_t>(h.count));
  const auto bytes = static_cast<std::streamsize>(clip->samples.size() * sizeof(std::int16_t));
  if (!in.read(reinterpret_cast<char*>(clip->samples.data()), bytes)) return damaged("is shorter than its samples");
  if (in.peek() != std::ifstream::traits_type::eof()) return damaged("is longer than its samples");
  if (Checksum(clip->samples.data(), static_cast<std::size_t>(bytes)) != h.checksum) return damaged("fails its checksum");
  return clip;
}

bool ClipCache::Store(const SoundClip& clip, std::string& problem) const {
  const std::string path = PathOf(clip.name);
  if (path.empty()) return false;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) {
    problem = "cannot make " + folder_ + " (" + ec.message() + "); the sound " + clip.name + " is made again next start";
    return false;
  }
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.version = kFormatVersion;
  h.key = key_;
  h.sampleRate = static_cast<std::uint32_t>(SoundClip::kSampleRate);
  h.pitchJitter = clip.pitchJitter;
  h.takes = static_cast<std::uint32_t>(std::clamp(clip.takes, 1, static_cast<int>(kMaxTakes)));
  h.count = clip.samples.size();
  const std::size_t bytes = clip.samples.size() * sizeof(std::int16_t);
  h.checksum = Checksum(clip.samples.data(), bytes);

  // Another copy of the game may be writing the same clip: each writes its own temporary file.
  const std::string temporary = path + ".tmp" + std::to_string(static_cast<long>(::getpid()));
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(clip.samples.data()), static_cast<std::streamsize>(bytes));
    out.close();
    if (!out) {
      fs::remove(temporary, ec);
      problem = "cannot write " + temporary + "; the sound " + clip.name + " is made again next start";
      return false;
    }
  }
  fs::rename(temporary, path, ec);
  if (ec) {
    problem = "cannot put " + path + " in place (" + ec.message() + "); the sound " + clip.name + " is made again next start";
    fs::remove(temporary, ec);
    return false;
  }
  // The same clip under other keys was made by other synthesis: it is never read again.
  const std::string prefix = clip.name + "-", keep = fs::path(path).filename().string();
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    if (file != keep && file.rfind(prefix, 0) == 0 && file.size() == keep.size() && file.ends_with(kExtension)) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
  return true;
}

}  // namespace Platform::Audio
