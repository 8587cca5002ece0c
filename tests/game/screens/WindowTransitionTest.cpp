/*
 * Checks the slide and fade that a window plays when it opens and when it is removed. The fixture
 * builds a small screen by hand, with a back layer and a content panel, and steps a bare scene in
 * frames of 1/60 s without the rest of the app. The tests start a transition through OnWindowLoad
 * or OnWindowRemove, run a counted number of frames and compare position and alpha with the easing
 * curves. A handle on the screen tells in which frame the removal destroys it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/flow/Easing.h"
#include "engine/ui/Image.h"
#include "game/screens/WindowTransition.h"

using namespace Zorvik::Plenthor;

namespace {
constexpr double kFrame = 1.0 / 60.0;

class ScreensWindowTransition : public ::testing::Test {
protected:
  void SetUp() override { Engine::Log::SetEcho(false); }
  // A screen with a back layer (dark grey) and a content panel laid out at x = 40.
  WindowTransition* MakeScreen(bool withTransition = true) {
    screen = Engine::Object::Create("Quit-Confirm-Game");
    Engine::Object* back = Engine::Object::Create("BackLay", screen);
    lay = back->AddComponent<Engine::Image>();
    lay->SetColor({0.1f, 0.2f, 0.3f, 0});
    content = Engine::Object::Create("Content", screen);
    content->SetLocalPosition({40, 10, 0});
    // The screen, its layer and its content exist by now, so the caller can use them even though
    // there is no transition to return.
    if (!withTransition) return nullptr;
    auto* t = screen->AddComponent<WindowTransition>();
    t->BackLay = lay;
    t->WindowContent = content;
    return t;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Step(kFrame);
  }
  Engine::Scene scene;
  Engine::Object* screen = nullptr;
  Engine::Object* content = nullptr;
  Engine::Image* lay = nullptr;
};
}  // namespace

TEST_F(ScreensWindowTransition, OpeningSlidesInFromTheLeftAndFadesTheBackLayerIn) {
  MakeScreen();
  ASSERT_TRUE(ExtentionMethods::OnWindowLoad(screen));
  EXPECT_FLOAT_EQ(content->LocalPosition().x, -600);  // at once
  Frames(10);
  // The opening lasts 0.35 s, which is 21 frames, so 10 frames stand at 10/21 of the curve. The
  // way from -600 to the resting place at 40 is 640 units.
  const float t = 10.0f / 21.0f;
  EXPECT_NEAR(content->LocalPosition().x, -600 + 640 * Engine::EaseValue(Engine::Ease::OutBack, t), 1e-3);
  EXPECT_NEAR(lay->GetColor().a, 0.7f * Engine::EaseValue(Engine::Ease::OutExpo, t), 1e-5);
  Frames(11);  // 0.35 s in all
  EXPECT_NEAR(content->LocalPosition().x, 40, 1e-3);
  EXPECT_FLOAT_EQ(content->LocalPosition().y, 10);
  EXPECT_NEAR(lay->GetColor().a, 0.7f * Engine::EaseValue(Engine::Ease::OutExpo, 1), 1e-5);
  // Only the alpha of the back layer moves.
  EXPECT_FLOAT_EQ(lay->GetColor().r, 0.1f);
  EXPECT_FLOAT_EQ(lay->GetColor().g, 0.2f);
  EXPECT_FLOAT_EQ(lay->GetColor().b, 0.3f);
}

TEST_F(ScreensWindowTransition, RemovalSlidesOutForHalfASecondWhateverTheDuration) {
  WindowTransition* t = MakeScreen();
  // At 0.2 s the fade is over after 12 frames, while the slide and the screen's life still take
  // 30. The two times can therefore be told apart.
  t->TransitionDuration = 0.2f;
  Engine::Handle<Engine::Object> h(screen);
  ExtentionMethods::OnWindowLoad(screen);
  Frames(30);
  ASSERT_TRUE(ExtentionMethods::OnWindowRemove(screen));
  Frames(29);
  EXPECT_TRUE(h);
  EXPECT_LT(content->LocalPosition().x, 600);
  EXPECT_NEAR(lay->GetColor().a, 0, 1e-3);  // the fade took TransitionDuration
  Frames(1);                            // 0.5 s: slid out and gone
  EXPECT_FALSE(h);
}

TEST_F(ScreensWindowTransition, FlagsDecideWhatRunsAndWhenTheScreenGoes) {
  struct Case {
    const char* what;
    bool slide, fade;
    int framesAlive;  // frames the screen stays after the removal starts
  };
  const Case cases[] = {
      {"all flags off: destroyed at once", false, false, 0},
      {"fade only: stays half a second", false, true, 30},
      {"slide only", true, false, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WindowTransition* t = MakeScreen();
    t->doAnimateOnLoad = t->doAnimateOnDestroy = c.slide;
    t->doFadeInBackLayOnLoad = t->doFadeOutBacklayOnDestroy = c.fade;
    Engine::Handle<Engine::Object> h(screen);
    // The layer starts with alpha 0 and no opening ran here, so without this line a fade-out would
    // have nothing to change.
    lay->SetAlpha(0.7f);
    EXPECT_TRUE(ExtentionMethods::OnWindowRemove(screen));
    if (c.framesAlive > 0) {
      // Stops one frame short of the end, when the screen must still exist. The frame after these
      // checks is the one that removes it. A row with 0 frames skips the checks.
      Frames(c.framesAlive - 1);
      ASSERT_TRUE(h);
      if (c.fade) {
        EXPECT_LT(lay->GetColor().a, 0.01f);
      } else {
        EXPECT_FLOAT_EQ(lay->GetColor().a, 0.7f);
      }
      if (!c.slide) {
        EXPECT_FLOAT_EQ(content->LocalPosition().x, 40);
      } else {
        EXPECT_GT(content->LocalPosition().x, 40);
      }
    }
    Frames(1);
    EXPECT_FALSE(h);
  }
}

TEST_F(ScreensWindowTransition, AScreenWithoutATransitionIsLeftToTheCaller) {
  MakeScreen(false);
  EXPECT_FALSE(ExtentionMethods::OnWindowLoad(screen));
  EXPECT_FALSE(ExtentionMethods::OnWindowRemove(screen));
  // 40 frames are more than the 30 a removal takes, so a transition started by mistake would have
  // moved or destroyed the screen by now.
  Frames(40);
  EXPECT_EQ(scene.FindRoot("Quit-Confirm-Game"), screen);
  EXPECT_FLOAT_EQ(content->LocalPosition().x, 40);
  EXPECT_FALSE(ExtentionMethods::OnWindowLoad(nullptr));
}
