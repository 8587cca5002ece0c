#pragma once
// The dialog over the play screen that asks whether to give the game up and go to the main screen.
#include "engine/core/Component.h"

namespace Zorvik::Plenthor {

class QuitconfirmPlay : public Engine::Component {
public:
  // Gives the game up: a fresh game document, the dialog and the play screen removed, and a new
  // main screen alone on the window stack.
  void OnOkButtonPressed();
  // The game goes on.
  void OnCloseButtonPressed();
};

}  // namespace Zorvik::Plenthor
