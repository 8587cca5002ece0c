#pragma once
// The game's part of the driver's dump: mode, scores, theme, board, bombs, tray, trash and the
// game document, as far as they exist.
#include <nlohmann/json.hpp>

namespace Tessera {

void DumpGame(nlohmann::json& out);

}  // namespace Tessera
