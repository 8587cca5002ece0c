#pragma once
// A small UI world for the tests: a scene, a camera, a screen-space canvas and an event system,
// plus helpers that queue pointer input and step one frame of 1/60 s.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace Engine::UiTest {

// Screen size is process-wide: every test puts it back.
class UiWorld : public ::testing::Test {
protected:
  void SetUp() override {
    cameraObject = Object::Create("Main Camera");
    cameraObject->SetLocalPosition({0, 0, -10});
    camera = cameraObject->AddComponent<Camera>();
    canvasObject = Object::Create("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    eventSystemObject = Object::Create("EventSystem");
    eventSystem = eventSystemObject->AddComponent<EventSystem>();
  }
  void TearDown() override { Screen::SetSize(1080, 1920); }

  // A child of `parent` (the canvas by default) with an Image, centred at a canvas-pixel offset.
  Object* Box(const std::string& name, Vec2 center, Vec2 size, Object* parent = nullptr) {
    Object* o = Object::Create(name, parent ? parent : canvasObject);
    o->SetAnchoredPosition(center);
    o->SetSizeDelta(size);
    o->AddComponent<Image>();
    return o;
  }

  // With a 1080×1920 screen and no scaler, canvas (x, y) is screen (540 + x, 960 + y).
  static Vec2 ScreenAt(Vec2 canvasPoint) { return {540 + canvasPoint.x, 960 + canvasPoint.y}; }

  void Down(Vec2 screen, int id = 0) { Input::QueuePointer({PointerAction::Down, screen, id}); }
  void MoveTo(Vec2 screen, int id = 0) { Input::QueuePointer({PointerAction::Move, screen, id}); }
  void Up(Vec2 screen, int id = 0) { Input::QueuePointer({PointerAction::Up, screen, id}); }
  void Frame() { scene.Step(1.0 / 60.0); }

  Scene scene;
  Object* cameraObject = nullptr;
  Camera* camera = nullptr;
  Object* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  Object* eventSystemObject = nullptr;
  EventSystem* eventSystem = nullptr;
};

}  // namespace Engine::UiTest
