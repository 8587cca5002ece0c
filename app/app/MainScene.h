#pragma once
// The app's main scene: what exists from the first frame and lives for the whole run.
namespace Tessera {

// Builds the game's stage into the current scene (camera, canvas, event dispatcher, templates and
// persistent objects) and opens the main screen on it.
void BuildMainScene();

}  // namespace Tessera
