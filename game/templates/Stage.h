#pragma once
// The stage every screen of the game plays on: the main camera, the UI canvas scaled to the phone
// layout, the event dispatcher, the game's templates and its persistent objects. The app builds
// its main scene on it (and opens the main screen); the tests build theirs the same way.
namespace Zorvik::Plenthor::Templates {

// Builds the stage into the current scene. The phone layout is 1080 × 1920 reference pixels, 100
// of them to a world unit, so that the camera shows 19.2 units from top to bottom.
void BuildStage();

}  // namespace Zorvik::Plenthor::Templates
