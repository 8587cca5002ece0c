#pragma once
// The range a score lives in. A stored score beyond it cannot come from a game and is refused;
// points added at the top stop there instead of wrapping.
#include <climits>

namespace Zorvik::Plenthor {

constexpr int kMaxScore = 999999999;

// score + points, kept within 0 and kMaxScore.
constexpr int AddPoints(int score, int points) {
  const long long sum = static_cast<long long>(score) + points;
  return sum > kMaxScore ? kMaxScore : sum < 0 ? 0 : static_cast<int>(sum);
}

}  // namespace Zorvik::Plenthor
