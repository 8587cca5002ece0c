#include "game/screens/ScreenLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/Resources.h"
#include "game/gameplay/GamePlay.h"
#include "game/savegame/GameDataManager.h"
#include "game/screens/GameController.h"

namespace Zorvik::Plenthor {

namespace {
Engine::Object* UICanvas() {
  Engine::Scene* scene = Engine::Scene::Current();
  return scene ? scene->FindRoot("Canvas") : nullptr;
}
}  // namespace

Engine::Object* OpenScreenFromTemplate(const std::string& name) {
  // With a root in the scene the screen goes through its window stack, untracked as asked here.
  if (GameController* root = GameController::instance.Get()) return root->SpawnUIScreen(name, false);
  Engine::Object* canvas = UICanvas();
  if (!canvas) {
    Engine::Log::Error("no canvas to open " + name + " on");
    return nullptr;
  }
  Engine::Object* screen = GameController::InstantiateScreen(name, canvas);
  if (screen) screen->SetActive(true);
  return screen;
}

Engine::Object* FindPlayScreen() {
  Engine::Object* canvas = UICanvas();
  if (!canvas) return nullptr;
  for (std::size_t i = 0; i < canvas->ChildCount(); ++i) {
    Engine::Object* c = canvas->Child(i);
    if (!c->IsDestroying() && c->GetComponent<GamePlay>()) return c;
  }
  return nullptr;
}

Engine::Object* OpenPlayScreen(GameMode mode) {
  GamePlay::GamePlayMode = mode;
  if (GameController* root = GameController::instance.Get()) {
    // The stack replaces its top screen; a play screen lying lower (under a dialog) goes too,
    // so that one play screen at most is ever open.
    Engine::Object* open = FindPlayScreen();
    // A game still open is given up for the new one, as quitting to the main screen gives it up:
    // otherwise its document would go on under the new mode, and an autosave before the new
    // board is built would store the old board and tray as a game of the new mode.
    if (open)
      if (GameDataManager* data = GameDataManager::instance.Get()) data->ResetGameData();
    if (open && open != root->PeekWindow()) {
      root->RemoveWindow(open);
      Engine::Object::DestroyImmediate(open);
    }
    return root->SpawnPlayScreen();
  }
  if (Engine::Object* open = FindPlayScreen()) Engine::Object::DestroyImmediate(open);
  Engine::Object* screen = OpenScreenFromTemplate(GameController::PlayScreenTemplate());
  if (screen) screen->SetName(GameController::kPlayScreenName);
  return screen;
}

}  // namespace Zorvik::Plenthor
