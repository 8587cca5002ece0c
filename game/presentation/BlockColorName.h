#pragma once
// The piece colours. (Like the colour table, these live outside the game's namespaces.)
enum class BlockColorName : int { RED = 0, GREEN = 1, BLUE = 2, PURPLE = 3, YELLOW = 4, ORANGE = 5, BROWN = 6 };

inline constexpr int kBlockColorCount = 7;
const char* BlockColorNameText(BlockColorName name);
bool ParseBlockColorName(const char* text, BlockColorName& out);
