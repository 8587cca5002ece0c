#pragma once
// The app as every front end runs it: the store, the words, the main scene and the frame loop.
// The desktop window, the headless driver and the tests all go through this one class.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Scene.h"

namespace Tessera {

struct AppOptions {
  // Folder of the run-time data files (localization table, ...). Empty: $TESSERA_ASSETS, else beside the program.
  std::string assetsDir;
  // Seeds every random generator when set.
  std::optional<std::uint32_t> seed;
  // The data folder, where the service stand-ins write their files (analytics, captures).
  // Empty: they keep what they record in memory only.
  std::string dataDir;
};

class App {
public:
  explicit App(AppOptions options = {});
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Builds the main scene. The store (Engine::Prefs) must already be open: the front end owns it.
  void Start();
  bool Running() const { return static_cast<bool>(scene_); }
  // One frame; the store is flushed at its end when the frame changed it.
  void Step(double seconds);

  // The platform's notices. Each flushes the store once the game has heard it.
  void Focus(bool hasFocus);
  void Pause(bool paused);
  bool HasFocus() const { return hasFocus_; }

  // An orderly end: the focus goes first (as on a phone, where an app is always sent away
  // before it is ended), then the store is flushed and the scene torn down with its notices.
  void Quit();
  // The process dies: no notice, no flush.
  void Kill();

  Engine::Scene* GetScene() const { return scene_.get(); }
  const AppOptions& Options() const { return options_; }

private:
  AppOptions options_;
  std::unique_ptr<Engine::Scene> scene_;
  bool hasFocus_ = true;
};

// The user's data folder for the game: $XDG_DATA_HOME/tessera, or ~/.local/share/tessera.
std::string UserDataDir();
// Where the store file lives: the user's data folder unless the front end was given a folder.
// Creates the folder; returns the file's path.
std::string StoreFilePath(const std::string& dataDir);

}  // namespace Tessera
