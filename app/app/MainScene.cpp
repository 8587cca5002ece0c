#include "app/app/MainScene.h"

#include "engine/core/Object.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "game/templates/MenuScreens.h"
#include "game/templates/PlayScreens.h"

namespace Tessera {

namespace {
// The phone layout: 1080 x 1920 reference pixels, 100 of them to a world unit, so that the
// camera shows 19.2 units from top to bottom.
constexpr float kReferenceWidth = 1080, kReferenceHeight = 1920;
constexpr float kPixelsPerUnit = 100;
}  // namespace

void BuildMainScene() {
  Engine::Object* camObj = Engine::Object::Create("Main Camera");
  camObj->SetLocalPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<Engine::Camera>();
  cam->isMain = true;
  cam->orthographicSize = kReferenceHeight / kPixelsPerUnit / 2;
  cam->backgroundColor = Engine::Color::FromHex("#14161F");

  Engine::Object* canvasObj = Engine::Object::Create("Canvas");
  auto* scaler = canvasObj->AddComponent<Engine::CanvasScaler>();
  scaler->referenceResolution = {kReferenceWidth, kReferenceHeight};
  scaler->matchWidthOrHeight = 0;
  auto* canvas = canvasObj->AddComponent<Engine::Canvas>();
  canvas->worldCamera = cam;
  canvas->Refresh();

  Engine::Object::Create("EventSystem")->AddComponent<Engine::EventSystem>();

  Zorvik::Plenthor::Templates::RegisterTemplates();
  Zorvik::Plenthor::Templates::BuildPersistentObjects();
  // The main screen is there from the first frame, the bottom of the window stack.
  Zorvik::Plenthor::Templates::BuildMainScreen();
}

}  // namespace Tessera
