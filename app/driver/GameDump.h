#pragma once
// The game's part of the driver's dump: mode, scores, theme, board, bombs, tray, trash and the
// game document, as far as they exist.
#include <nlohmann/json.hpp>

namespace Tessera {

void DumpGame(nlohmann::json& out);

// The wall clock the game reads for its dates: {"now": local "YYYY-MM-DDTHH:MM:SS", "instant":
// seconds since 1970 UTC, "injected": set by the driver}.
nlohmann::json ClockJson();

}  // namespace Tessera
