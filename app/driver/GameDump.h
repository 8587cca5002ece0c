#pragma once
// The game's part of the driver's dump: mode, scores, theme, board, bombs, tray, trash and the
// game document, as far as they exist.
#include <nlohmann/json.hpp>

namespace Engine {
class Object;
}

namespace Tessera {

void DumpGame(nlohmann::json& out);

// The screen box of an object's rectangle, or with `imagesOnly` of every shown image under it, in
// driver pixels from the top left: [left, top, right, bottom]; null without a camera or an image.
nlohmann::json BoxJson(const Engine::Object* o, bool imagesOnly);

// The wall clock the game reads for its dates: {"now": local "YYYY-MM-DDTHH:MM:SS", "instant":
// seconds since 1970 UTC, "injected": set by the driver}.
nlohmann::json ClockJson();

}  // namespace Tessera
