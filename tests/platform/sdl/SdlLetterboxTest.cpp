#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "platform/sdl/EventTranslator.h"
#include "platform/sdl/Letterbox.h"
#include "tests/platform/sdl/SdlEvents.h"

namespace Platform::Sdl {
using namespace Engine;
namespace {

constexpr Vec2 kPhone{1080, 1920};

TEST(SdlLetterbox, FitsTheLargestCentredRectangleOfTheReferenceAspect) {
  struct Case {
    int ww, wh, dw, dh;
    Vec2 reference;
    int x, y, w, h;
  };
  const Case cases[] = {
      {540, 960, 540, 960, kPhone, 0, 0, 540, 960},          // the default window: no bars
      {1000, 1000, 1000, 1000, kPhone, 219, 0, 562, 1000},   // square: bars left and right
      {2000, 1000, 2000, 1000, kPhone, 719, 0, 562, 1000},   // wide
      {540, 1200, 540, 1200, kPhone, 0, 120, 540, 960},      // taller than a phone: bars above and below
      {540, 960, 1080, 1920, kPhone, 0, 0, 1080, 1920},      // high-DPI: the drawable has twice the points
      {1000, 1000, 2000, 2000, kPhone, 437, 0, 1125, 2000},  // high-DPI and square
      {1, 1, 1, 1, kPhone, 0, 0, 1, 1},                      // never smaller than one pixel
      {0, 0, 0, 0, kPhone, 0, 0, 1, 1},                      // minimised: nothing to fit, still sane
      {1000, 1000, 1000, 1000, {1000, 500}, 0, 250, 1000, 500},  // another scaler's reference
      {1000, 1000, 1000, 1000, {0, -3}, 219, 0, 562, 1000},      // a nonsensical one: the phone's
  };
  for (const Case& c : cases) {
    const Letterbox l = Letterbox::Fit(c.ww, c.wh, c.dw, c.dh, c.reference);
    SCOPED_TRACE(testing::Message() << c.ww << "x" << c.wh << " drawable " << c.dw << "x" << c.dh);
    EXPECT_EQ(l.x, c.x);
    EXPECT_EQ(l.y, c.y);
    EXPECT_EQ(l.width, c.w);
    EXPECT_EQ(l.height, c.h);
  }
}

TEST(SdlLetterbox, MapsWindowPointsToViewportPixelsWithTheOriginAtTheLowerLeft) {
  // A square high-DPI window: 1000 × 1000 points, 2000 × 2000 pixels, viewport 1125 × 2000 at x 437.
  const Letterbox l = Letterbox::Fit(1000, 1000, 2000, 2000, kPhone);
  struct Case {
    Vec2 window;
    bool inside;
    Vec2 viewport;  // the mapped point, or for a point outside where it is clamped to
  };
  const Case cases[] = {
      {{500, 500}, true, {563, 1000}},    // the window's centre
      {{218.5f, 0}, true, {0, 2000}},     // the viewport's top-left corner
      {{781, 1000}, true, {1125, 0}},     // its lower-right corner
      {{100, 500}, false, {0, 1000}},     // on the left bar
      {{900, 1000}, false, {1125, 0}},    // on the right bar, at the bottom
      {{500, -20}, false, {563, 2000}},   // above the window (a drag that left it)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "window point " << c.window.x << "," << c.window.y);
    Vec2 out{-1, -1};
    EXPECT_EQ(l.WindowToViewport(c.window, out), c.inside);
    if (c.inside) {
      EXPECT_FLOAT_EQ(out.x, c.viewport.x);
      EXPECT_FLOAT_EQ(out.y, c.viewport.y);
    } else {
      EXPECT_FLOAT_EQ(out.x, -1);  // untouched
    }
    const Vec2 clamped = l.WindowToViewportClamped(c.window);
    EXPECT_FLOAT_EQ(clamped.x, c.viewport.x);
    EXPECT_FLOAT_EQ(clamped.y, c.viewport.y);
  }
}

TEST(SdlLetterbox, AMouseOrTouchPressReachesEngineInputInViewportPixels) {
  using namespace Testing;
  const Letterbox l = Letterbox::Fit(1000, 1000, 2000, 2000, kPhone);
  struct Case {
    SDL_Event event;
    bool queued;
    Vec2 position;
    int pointerId;
  };
  const Case cases[] = {
      // Mouse coordinates name a window pixel; its centre (500.5, 500.5) is 1001, 1001 in the drawable.
      {MouseButton(true, 500, 500), true, {564, 999}, EventTranslator::kMousePointer},
      {MouseButton(true, 100, 500), false, {}, 0},  // on the black bar: ignored
      // A finger at a quarter of the height: window (500, 250), drawable (1000, 500).
      {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), true, {563, 1500}, 1},
  };
  for (const Case& c : cases) {
    Input::Reset();
    EventTranslator t;
    EXPECT_EQ(t.Translate(c.event, l), EventTranslator::Notice::None);
    const auto events = Input::TakePointerEvents();
    if (!c.queued) {
      EXPECT_TRUE(events.empty());
      continue;
    }
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].action, PointerAction::Down);
    EXPECT_FLOAT_EQ(events[0].position.x, c.position.x);
    EXPECT_FLOAT_EQ(events[0].position.y, c.position.y);
    EXPECT_EQ(events[0].pointerId, c.pointerId);
  }
  Input::Reset();
}

}  // namespace
}  // namespace Platform::Sdl
