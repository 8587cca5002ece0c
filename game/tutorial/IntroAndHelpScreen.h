#pragma once
// The component of the introduction screens: the first start of the classic, timer, plus and bomb
// modes passes through them, and the classic ones lead into the tutorial and back out of it. Each
// operation, bound to a button of the screen, closes the screen it sits on and opens the next.
#include "engine/core/Component.h"

namespace Zorvik::Plenthor {

class IntroAndHelpScreen : public Engine::Component {
public:
  // "Classic_HelpIntro" → "Classic_HelpIntro_2"; the tutorial is under way from here.
  void OnOkClick();
  // "Classic_HelpIntro_2" → the tutorial, "GamePlay_help".
  void OnTutorialClick();
  // "Classic_HelpIntro_3", after the tutorial → a classic game.
  void OnhelpComplete();
  // The play buttons of the other introductions: each sets its own mode.
  void OnTimerModeIntroScreen();
  void OnPlusModeIntroScreen();
  void OnBombModeIntroScreen();
  // Any introduction → a game in the mode the main screen chose, without the tutorial.
  void OnClickSkip();
};

}  // namespace Zorvik::Plenthor
