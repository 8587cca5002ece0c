#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/Image.h"
#include "platform/sdl/EventTranslator.h"
#include "platform/sdl/Letterbox.h"
#include "tests/platform/sdl/SdlEvents.h"

namespace Platform::Sdl {
namespace {
using namespace Engine;
using namespace Testing;

struct Press {
  std::string what;
  Vec2 position;
  int pointerId;
};

class PressProbe : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
  std::vector<Press> presses;
  void OnPointerDown(PointerEventData& e) override { presses.push_back({"down", e.position, e.pointerId}); }
  void OnPointerUp(PointerEventData& e) override { presses.push_back({"up", e.position, e.pointerId}); }
};

// The app's layout in a square 1000 × 1000 window: the picture is 562 × 1000 pixels at x 219,
// the canvas scaled from 1080 × 1920 reference pixels. A 200 × 200 target sits at its centre,
// so on screen it covers 281 ± 52 by 500 ± 52 viewport pixels.
class SdlPointerPath : public ::testing::Test {
protected:
  void SetUp() override {
    geometry = Letterbox::Fit(1000, 1000, 1000, 1000, {1080, 1920});
    Screen::SetSize(static_cast<float>(geometry.width), static_cast<float>(geometry.height));
    Object* camObj = Object::Create("Main Camera");
    camObj->SetLocalPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    cam->SetOrthographicSize(9.6f);
    Object* canvasObj = Object::Create("Canvas");
    canvasObj->AddComponent<CanvasScaler>()->referenceResolution = {1080, 1920};
    canvasObj->AddComponent<Canvas>()->worldCamera = cam;
    Object::Create("EventSystem")->AddComponent<EventSystem>();
    Object* target = Object::Create("Target", canvasObj);
    target->SetSizeDelta({200, 200});
    target->AddComponent<Image>();
    probe = target->AddComponent<PressProbe>();
  }
  void Feed(const SDL_Event& e) { translator.Translate(e, geometry); }
  void Frame() { scene.Step(1.0 / 60.0); }

  Scene scene;
  Letterbox geometry;
  EventTranslator translator;
  PressProbe* probe = nullptr;
};

TEST_F(SdlPointerPath, AClickInTheWindowReachesTheHandlerAtItsViewportPixel) {
  ASSERT_EQ(geometry.x, 219);
  Feed(MouseButton(true, 500, 500));
  Frame();
  Feed(MouseMotion(560, 700));  // dragged far out of the target, then released there
  Feed(MouseButton(false, 560, 700));
  Frame();
  ASSERT_EQ(probe->presses.size(), 2u);
  EXPECT_EQ(probe->presses[0].what, "down");
  EXPECT_FLOAT_EQ(probe->presses[0].position.x, 281.5f);  // window 500.5 less the 219-pixel bar
  EXPECT_FLOAT_EQ(probe->presses[0].position.y, 499.5f);  // 1000 - 500.5: y up
  EXPECT_EQ(probe->presses[0].pointerId, EventTranslator::kMousePointer);
  EXPECT_EQ(probe->presses[1].what, "up");
  EXPECT_FLOAT_EQ(probe->presses[1].position.x, 341.5f);
  EXPECT_FLOAT_EQ(probe->presses[1].position.y, 299.5f);
}

TEST_F(SdlPointerPath, PressesBesideTheTargetOrOnTheBarsMissIt) {
  Feed(MouseButton(true, 600, 500));  // inside the picture, right of the target
  Feed(MouseButton(false, 600, 500));
  Feed(MouseButton(true, 100, 500));  // on the left bar: not even a press
  Feed(MouseMotion(500, 500));        // a hover over the target, no button
  Feed(MouseButton(false, 500, 500));
  Frame();
  EXPECT_TRUE(probe->presses.empty());
  EXPECT_EQ(translator.PointersDown(), 0u);
}

TEST_F(SdlPointerPath, ATouchIsOnePressNotAlsoTheMouseSdlMakesOfIt) {
  // What SDL sends for one tap when it also emulates the mouse: the finger, then mouse events
  // marked as coming from touch.
  Feed(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
  Feed(MouseMotion(500, 500, SDL_TOUCH_MOUSEID));
  Feed(MouseButton(true, 500, 500, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  Frame();
  Feed(Finger(SDL_FINGERUP, 42, 0.5f, 0.5f));
  Feed(MouseButton(false, 500, 500, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  Frame();
  ASSERT_EQ(probe->presses.size(), 2u);
  EXPECT_EQ(probe->presses[0].what, "down");
  EXPECT_EQ(probe->presses[0].pointerId, 1);
  EXPECT_FLOAT_EQ(probe->presses[0].position.x, 281);
  EXPECT_FLOAT_EQ(probe->presses[0].position.y, 500);
  EXPECT_EQ(probe->presses[1].what, "up");
  EXPECT_EQ(translator.PointersDown(), 0u);
}

TEST(SdlKeys, BackAndCGoDownOnceAndAutoRepeatIsIgnored) {
  struct Case {
    SDL_Event down, up;
    Key key;
  };
  const Case cases[] = {
      {KeyEvent(true, SDL_SCANCODE_ESCAPE), KeyEvent(false, SDL_SCANCODE_ESCAPE), Key::Back},
      {KeyEvent(true, SDL_SCANCODE_AC_BACK), KeyEvent(false, SDL_SCANCODE_AC_BACK), Key::Back},
      {MouseButton(true, 10, 10, SDL_BUTTON_X1), MouseButton(false, 10, 10, SDL_BUTTON_X1), Key::Back},
      {KeyEvent(true, SDL_SCANCODE_C), KeyEvent(false, SDL_SCANCODE_C), Key::C},
  };
  const Letterbox g = Letterbox::Fit(540, 960, 540, 960, {1080, 1920});
  for (const Case& c : cases) {
    Input::Reset();
    EventTranslator t;
    t.Translate(c.down, g);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(c.key));
    EXPECT_TRUE(Input::GetKey(c.key));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(c.key));
    t.Translate(c.up, g);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKey(c.key));
    EXPECT_TRUE(Input::TakePointerEvents().empty());  // the back button of a mouse is not a click
  }
  // A repeat on its own (the key was pressed before the window had the keyboard) is no press.
  Input::Reset();
  EventTranslator t;
  t.Translate(KeyEvent(true, SDL_SCANCODE_ESCAPE, 1), g);
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetKeyDown(Key::Back));
  EXPECT_FALSE(Input::GetKey(Key::Back));
  // Other keys mean nothing to the game.
  t.Translate(KeyEvent(true, SDL_SCANCODE_SPACE), g);
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetKeyDown(Key::Back));
  EXPECT_FALSE(Input::GetKeyDown(Key::C));
  Input::Reset();
}

class SdlWindowNotices : public ::testing::Test {
protected:
  EventTranslator::Notice Feed(const SDL_Event& e) { return translator.Translate(e, geometry); }

  Letterbox geometry = Letterbox::Fit(540, 960, 540, 960, {1080, 1920});
  EventTranslator translator;
};

// The window's events as the notices the frame loop passes on to the game: each once, however
// often SDL says it.
TEST_F(SdlWindowNotices, FocusMinimiseAndCloseBecomeNoticesOnce) {
  using Notice = EventTranslator::Notice;
  struct Step {
    SDL_Event event;
    Notice notice;
  };
  const Step steps[] = {
      {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), Notice::None},  // the window starts with the focus
      {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), Notice::FocusLost},
      {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), Notice::None},
      {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), Notice::Paused},
      {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), Notice::None},
      {WindowEvent(SDL_WINDOWEVENT_RESTORED), Notice::Resumed},
      {WindowEvent(SDL_WINDOWEVENT_RESTORED), Notice::Redraw},  // a restore of a window that was not minimised
      {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), Notice::FocusGained},
      {WindowEvent(SDL_WINDOWEVENT_EXPOSED), Notice::Redraw},
      {WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), Notice::Redraw},
      {KeyEvent(true, SDL_SCANCODE_ESCAPE), Notice::None},
      {WindowEvent(SDL_WINDOWEVENT_CLOSE), Notice::Quit},
      {QuitEvent(), Notice::Quit},
  };
  int i = 0;
  for (const Step& step : steps) {
    EXPECT_EQ(Feed(step.event), step.notice) << "step " << i;
    ++i;
  }
  EXPECT_TRUE(translator.Focused());
  EXPECT_FALSE(translator.Minimised());
}

TEST_F(SdlWindowNotices, LosingTheFocusMidPressReleasesThePointer) {
  Feed(MouseButton(true, 270, 480));
  ASSERT_EQ(translator.PointersDown(), 1u);
  Engine::Input::TakePointerEvents();
  EXPECT_EQ(Feed(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)), EventTranslator::Notice::FocusLost);
  const auto events = Engine::Input::TakePointerEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].action, PointerAction::Up);
  EXPECT_EQ(translator.PointersDown(), 0u);
  Feed(MouseButton(false, 270, 480));  // the release that comes later is nobody's
  EXPECT_TRUE(Engine::Input::TakePointerEvents().empty());
}

}  // namespace
}  // namespace Platform::Sdl
