#pragma once
// The engine's random numbers. Our own mapping from the generator's bits to ranges, since the
// standard distributions differ between standard libraries and runs must repeat on desktop and web.
#include <cstdint>
#include <random>

namespace Engine {

class Random {
public:
  static void Seed(std::uint32_t seed);
  // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  static float Value();
  static std::uint32_t NextBits();

private:
  static std::mt19937& Engine();
};

}  // namespace Engine
