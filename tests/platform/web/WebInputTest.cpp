#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Input.h"
#include "platform/sdl/Letterbox.h"
#include "platform/web/WebInput.h"

namespace {
using Engine::PointerAction;
using Engine::PointerInput;
using Platform::Web::WebInput;

// A phone's page: 390 × 844 CSS pixels at three device pixels each, the picture letterboxed
// between bars above and below.
Platform::Sdl::Letterbox Phone() { return Platform::Sdl::Letterbox::Fit(390, 844, 1170, 2532, {1080, 1920}); }

std::vector<PointerInput> Taken() { return Engine::Input::TakePointerEvents(); }

TEST(WebInput, EachFingerIsOnePointerAndAPressOnABarIsIgnored) {
  Engine::Input::Reset();
  const auto g = Phone();
  WebInput input;
  input.TouchStart(7, {195, 5}, g);  // on the bar above the picture
  EXPECT_TRUE(Taken().empty());
  input.TouchEnd(7, {195, 5}, g);
  EXPECT_TRUE(Taken().empty());

  input.TouchStart(7, {100, 400}, g);
  input.TouchStart(9, {300, 400}, g);
  input.TouchMove(9, {300, 2000}, g);  // off the page's bottom: held onto the picture's edge
  input.TouchEnd(7, {100, 420}, g);
  input.TouchEnd(9, {300, 2000}, g);
  const auto events = Taken();
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].action, PointerAction::Down);
  EXPECT_EQ(events[0].pointerId, 1);
  EXPECT_EQ(events[1].pointerId, 2);
  EXPECT_EQ(events[2].action, PointerAction::Move);
  EXPECT_NEAR(events[2].position.y, 0, 0.5) << "the lowest row of the picture";
  EXPECT_EQ(events[3].action, PointerAction::Up);
  EXPECT_EQ(events[3].pointerId, 1);
  EXPECT_EQ(events[4].pointerId, 2);
  // CSS pixels to the picture's pixels (y up): the middle of the page is the middle of the picture.
  input.MouseDown({195, 422}, g);
  const auto mid = Taken();
  ASSERT_EQ(mid.size(), 1u);
  EXPECT_EQ(mid[0].pointerId, WebInput::kMousePointer);
  EXPECT_NEAR(mid[0].position.x, g.width / 2.0, 2);
  EXPECT_NEAR(mid[0].position.y, g.height / 2.0, 2);
  input.MouseUp({195, 422}, g);
  Taken();
}

TEST(WebInput, LosingThePageEndsEveryPressWhereItWas) {
  Engine::Input::Reset();
  const auto g = Phone();
  WebInput input;
  input.MouseDown({100, 300}, g);
  input.TouchStart(3, {200, 500}, g);
  input.TouchMove(3, {220, 520}, g);
  Taken();
  input.ReleaseAll();
  const auto events = Taken();
  ASSERT_EQ(events.size(), 2u);
  for (const auto& e : events) EXPECT_EQ(e.action, PointerAction::Up);
  EXPECT_EQ(input.PointersDown(), 0u);
  // A release that comes after all that belongs to nothing.
  input.TouchEnd(3, {220, 520}, g);
  input.MouseUp({100, 300}, g);
  EXPECT_TRUE(Taken().empty());
}

}  // namespace
