#pragma once
// The dialog over the play screen that asks whether to give the game up and go to the main screen.
#include "engine/core/Component.h"

namespace Zorvik::Plenthor {

class QuitconfirmPlay : public Engine::Component {
public:
  // The play stands still from the dialog's showing until it is closed, however it is closed:
  // it is closed once it is off the window stack, though it may still be sliding away.
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  // Gives the game up: a fresh game document, the dialog and the play screen removed, and a new
  // main screen alone on the window stack.
  void OnOkButtonPressed();
  // The game goes on.
  void OnCloseButtonPressed();

private:
  void HoldPlay(bool hold);
  bool holding_ = false;
};

}  // namespace Zorvik::Plenthor
