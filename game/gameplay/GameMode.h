#pragma once
// The play modes and the tray's refill policies.
#include <string>

namespace Zorvik::Plenthor {

enum class GameMode : int { classic = 0, plus = 1, bomb = 2, hexa = 3, timer = 4 };

// "classic", "plus", "bomb", "hexa", "timer": the names that form the per-mode stored keys.
const char* ModeName(GameMode mode);
// Reads a mode name or its number ("hexa" or "3"); false for anything else.
bool ParseGameMode(const std::string& text, GameMode& out);

// The scores kept per mode: the last game's and the best.
enum class ScoreKind { last = 0, best = 1 };
// Their store keys, "lastscore_classic", "bestscore_hexa" and the like: the one place that names
// them (the count-up writes them, the play screen and the leaderboard read them).
const std::string& ScoreKey(ScoreKind kind, GameMode mode);

enum class UpcomingBlockFillMode : int { AddNewOnAllEmpty = 0, AddNewOnAnyUse = 1 };

}  // namespace Zorvik::Plenthor
