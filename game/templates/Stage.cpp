#include "game/templates/Stage.h"

#include "engine/core/Object.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "game/screens/CanvasFit.h"
#include "game/templates/LanguageChooser.h"
#include "game/templates/PlayScreens.h"

namespace Zorvik::Plenthor::Templates {

namespace {
constexpr float kReferenceWidth = 1080, kReferenceHeight = 1920;
constexpr float kPixelsPerUnit = 100;
}  // namespace

void BuildStage() {
  Engine::Object* camObj = Engine::Object::Create("Main Camera");
  camObj->SetLocalPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<Engine::Camera>();
  cam->SetMain(true);
  cam->SetOrthographicSize(kReferenceHeight / kPixelsPerUnit / 2);
  cam->SetBackgroundColor(Engine::Color::FromHex("#14161F"));

  Engine::Object* canvasObj = Engine::Object::Create("Canvas");
  auto* scaler = canvasObj->AddComponent<Engine::CanvasScaler>();
  scaler->referenceResolution = {kReferenceWidth, kReferenceHeight};
  scaler->matchWidthOrHeight = 0;
  // The phone's layout on any screen: a relatively wider one matches the height instead.
  canvasObj->AddComponent<CanvasFit>();
  auto* canvas = canvasObj->AddComponent<Engine::Canvas>();
  canvas->worldCamera = cam;
  canvas->Refresh();

  // The input gate of the persistent objects switches this dispatcher off while it is closed.
  Engine::Object::Create("EventSystem")->AddComponent<Engine::EventSystem>();

  RegisterTemplates();
  BuildPersistentObjects();
  BuildLanguageChooser(canvasObj);
}

}  // namespace Zorvik::Plenthor::Templates
