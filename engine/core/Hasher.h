#pragma once
// A hash of what a frame draws, fed word by word: the draw list's signature, and the renderer's
// record of what each item it drew was drawn from.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace Engine {

// 64-bit mixing of words (the finaliser of SplitMix64 on a running sum): fast, and a one-bit
// change anywhere changes the result. Successive words go to four lanes in turn, so that four
// mixing chains run side by side instead of one long one; the lanes are mixed together at the end.
class Hasher {
public:
  void Word(std::uint64_t v) {
    Mix(lanes_[next_], v);
    next_ = (next_ + 1) & 3u;
  }
  void Float(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    Word(bits);
  }
  // Two floats a word: half the mixing of one each.
  void Floats(float x, float y) {
    std::uint32_t bx, by;
    std::memcpy(&bx, &x, sizeof bx);
    std::memcpy(&by, &y, sizeof by);
    Word((static_cast<std::uint64_t>(bx) << 32) | by);
  }
  void Text(const std::string& s) {
    Word(s.size());
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
      std::uint64_t w;
      std::memcpy(&w, s.data() + i, sizeof w);
      Word(w);
    }
    std::uint64_t w = 0;
    for (; i < s.size(); ++i) w = (w << 8) | static_cast<unsigned char>(s[i]);
    Word(w);
  }
  std::uint64_t Value() const {
    std::uint64_t v = lanes_[0];
    for (std::size_t i = 1; i < 4; ++i) Mix(v, lanes_[i]);
    Mix(v, next_);
    return v;
  }

private:
  static void Mix(std::uint64_t& state, std::uint64_t v) {
    state += v + 0x9e3779b97f4a7c15ull;
    state = (state ^ (state >> 30)) * 0xbf58476d1ce4e5b9ull;
    state = (state ^ (state >> 27)) * 0x94d049bb133111ebull;
    state ^= state >> 31;
  }
  std::uint64_t lanes_[4] = {0x243f6a8885a308d3ull, 0x13198a2e03707344ull, 0xa4093822299f31d0ull, 0x082efa98ec4e6c89ull};
  std::uint32_t next_ = 0;
};

}  // namespace Engine
