#pragma once
// Where the game's data files are: the folder the player named (--assets), else $TESSERA_ASSETS,
// else the folder beside the program: ../share/tessera for an installed program, ./assets in a
// build folder. The one rule for every front end; nothing of the source tree is compiled in.
#include <string>
#include <vector>

namespace Zorvik::Plenthor::Content {

std::string AssetsDir();
// `fileName` inside AssetsDir().
std::string AssetPath(const std::string& fileName);
// The app's own choice of folder; empty goes back to the environment and the default.
// Content already loaded (the palette) is not read again.
void SetAssetsDir(const std::string& dir);

// The folder beside the running program that holds the data files: `programDir`/../share/tessera
// (installed) or `programDir`/assets (a build folder); the installed one when neither has them,
// so that a message names where an installed game keeps them.
std::string AssetsDirBeside(const std::string& programDir);

// The data files the game cannot start without that AssetsDir() lacks; empty when all are there.
std::vector<std::string> MissingAssetFiles();
// One line for the player when MissingAssetFiles() is not empty: which folder was looked in,
// what was missing, and how to name another folder.
std::string MissingAssetsMessage(const std::vector<std::string>& missing);

// The whole file as bytes; false when it cannot be opened or read.
bool ReadTextFile(const std::string& path, std::string& out);

}  // namespace Zorvik::Plenthor::Content
