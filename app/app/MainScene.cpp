#include "app/app/MainScene.h"

#include "game/templates/MenuScreens.h"
#include "game/templates/Stage.h"

namespace Tessera {

void BuildMainScene() {
  Zorvik::Plenthor::Templates::BuildStage();
  // The main screen is there from the first frame, the bottom of the window stack.
  Zorvik::Plenthor::Templates::BuildMainScreen();
}

}  // namespace Tessera
