#pragma once
// Where the game's data files are: the folder set by the app, else $TESSERA_ASSETS, else the
// source tree's assets folder. The one rule for every front end.
#include <string>

namespace Zorvik::Plenthor::Content {

std::string AssetsDir();
// `fileName` inside AssetsDir().
std::string AssetPath(const std::string& fileName);
// The app's own choice of folder; empty goes back to the environment and the default.
// Content already loaded (the palette) is not read again.
void SetAssetsDir(const std::string& dir);

// The whole file as bytes; false when it cannot be opened or read.
bool ReadTextFile(const std::string& path, std::string& out);

}  // namespace Zorvik::Plenthor::Content
