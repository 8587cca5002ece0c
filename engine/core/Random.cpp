/*
 * Takes its numbers from one generator shared by the whole process, so the same seed and the same
 * order of calls repeat the same results.
 */
#include "engine/core/Random.h"

namespace Engine {

std::mt19937& Random::Engine() {
  static std::mt19937 engine(12345u);
  return engine;
}

void Random::Seed(std::uint32_t seed) { Engine().seed(seed); }

std::uint32_t Random::NextBits() { return static_cast<std::uint32_t>(Engine()()); }

int Random::Range(int minInclusive, int maxExclusive) {
  // Returns without drawing, so an empty range does not move the shared sequence on.
  if (maxExclusive <= minInclusive) return minInclusive;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Lemire's multiply-shift: unbiased enough for game ranges and identical everywhere.
  const std::uint64_t pick = (static_cast<std::uint64_t>(NextBits()) * span) >> 32;
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(pick));
}

// The 24 bits kept fit a float exactly, and dividing by 2^24 - 1 makes 1.0 reachable.
float Random::Value() { return static_cast<float>(NextBits() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace Engine
