#pragma once
// The dialog over the main screen that asks whether to leave the app.
#include "engine/core/Component.h"

namespace Zorvik::Plenthor {

class QuitconfirmGame : public Engine::Component {
public:
  static constexpr double kQuitDelaySeconds = 0.4;

  void OnOkButtonPressed();
  void OnCloseButtonPressed();
  // Ends the app.
  void QuitGame();
};

}  // namespace Zorvik::Plenthor
