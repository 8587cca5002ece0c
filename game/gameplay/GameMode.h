#pragma once
// The play modes and the tray's refill policies.
#include <string>

namespace Zorvik::Plenthor {

enum class GameMode : int { classic = 0, plus = 1, bomb = 2, hexa = 3, timer = 4 };

// "classic", "plus", "bomb", "hexa", "timer": the names that form the per-mode stored keys.
const char* ModeName(GameMode mode);
// Reads a mode name or its number ("hexa" or "3"); false for anything else.
bool ParseGameMode(const std::string& text, GameMode& out);

enum class UpcomingBlockFillMode : int { AddNewOnAllEmpty = 0, AddNewOnAnyUse = 1 };

}  // namespace Zorvik::Plenthor
