#pragma once
// The app's main scene: what exists from the first frame and lives for the whole run.
namespace Tessera {

// Builds the persistent objects into the current scene: the main camera, the UI canvas with its
// scaler, the event dispatcher and the game's own persistent objects; registers the templates.
void BuildMainScene();

}  // namespace Tessera
