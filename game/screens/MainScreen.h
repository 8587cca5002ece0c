#pragma once
// The main screen: the game's name and one button per play mode. A mode button sets the
// process-wide mode and opens the play screen or, the first time a mode with an introduction is
// chosen, that introduction (and remembers it was shown).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/gameplay/GameMode.h"

namespace Zorvik::Plenthor {

class MainScreen : public Engine::Component {
public:
  // The main screen present at start-up is the bottom of the window stack; later ones were
  // pushed by the stack already and are refused a second time.
  void Start() override;
  // Shows the store note while changes cannot be kept.
  void Update() override;
  void RemapReferences(const Engine::CloneMap& map) override;

  // A short line saying that changes cannot be kept for now (the store takes no writes).
  Engine::Handle<Engine::Object> storeNote;
  // The main settings menu comes back 0.1 s after each enable, and goes with the screen.
  void OnEnable() override;
  void OnDisable() override;

  void OnPlayClassicButtonPressed();
  void OnPlayTimerButtonPressed();
  void OnPlayHexaButtonPressed();
  void OnPlayPlusButtonPressed();
  void OnPlayBombPressed();
  // Reports a game started from here ("Start", with the mode's word).
  static void NewEvent(const std::string& Mode);

  // The main settings menu over this screen, brought in front of everything on the canvas; only
  // while this screen is the top one, so that a screen opened meanwhile is not covered.
  void EnableSettingsMenu();
  void DisableSettingsMenu();
  // The language button: brings the language chooser of the canvas to the front, if the scene has one.
  void BtnTrans();

private:
  // flagKey and introScreen null for a mode without an introduction.
  // Whether the input gate let the press through (the game is then started).
  bool LaunchMode(GameMode mode, const char* flagKey, const char* introScreen, bool clickEveryTime);
};

}  // namespace Zorvik::Plenthor
