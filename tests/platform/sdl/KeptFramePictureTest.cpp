// The window's renderer redraws only what changed, into a picture it keeps between frames or
// straight into a screen that keeps its picture itself; what reaches the screen must be the very
// picture a whole redraw gives. A game is driven through a placement with a clear, its bursts and
// count-up, a dialog and a theme switch. After every step both renderers draw the same list on one
// context.
// Skipped where there is no GL.
#include <gtest/gtest.h>
#include <GLES2/gl2.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/driver/Driver.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawList.h"
#include "game/gameplay/GamePlay.h"
#include "platform/gles/ColourFramebuffer.h"
#include "platform/gles/Renderer.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "tests/support/DriverSteps.h"
#include "tests/support/PlaySetup.h"

using Tessera::Driver;
using Tessera::Testing::Ok;

namespace {

constexpr int kWidth = 540, kHeight = 960;

// Whether the screen keeps its picture between frames (a pbuffer) or not (a swapped window).
class KeptFramePicture : public ::testing::TestWithParam<bool> {
protected:
  void SetUp() override {
    Engine::Log::SetEcho(false);
    std::string error;
    // The offscreen renderer brings the context; both renderers under test draw on it.
    if (!gl.Start("", &error)) GTEST_SKIP() << error;
    std::vector<std::uint8_t> unused;
    Engine::DrawList empty;
    ASSERT_TRUE(gl.Draw(empty, 4, 4, unused, &error)) << error;  // makes the context current
    for (auto* r : {&kept, &whole}) {
      *r = std::make_unique<Platform::Gles::Renderer>();
      ASSERT_TRUE((*r)->Init("", &error)) << error;
    }
    kept->SetRedrawChangesOnly(true);
    kept->SetScreenKeepsPicture(GetParam());
    for (auto* f : {&keptScreen, &wholeScreen}) ASSERT_TRUE(f->Make(kWidth, kHeight, &error)) << error;
  }
  void TearDown() override {
    kept.reset();
    whole.reset();
    keptScreen.Free();
    wholeScreen.Free();
  }

  static std::vector<std::uint8_t> Draw(Platform::Gles::Renderer& r, const Platform::Gles::ColourFramebuffer& screen,
                                        const Engine::DrawList& list, bool screenKeeps) {
    glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
    if (!screenKeeps) {
      // What the screen held before is undefined after a swap: the kept picture must cover it all.
      glDisable(GL_SCISSOR_TEST);
      glClearColor(1, 0, 1, 1);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    // A letterboxed viewport, as in a window of another shape.
    r.Render(list, Platform::Gles::Viewport{10, 0, kWidth - 20, kHeight}, kWidth, kHeight);
    std::vector<std::uint8_t> rgb;
    EXPECT_TRUE(r.ReadPixels(0, 0, kWidth, kHeight, rgb));
    return rgb;
  }

  // Draws the scene as it is now both ways and compares them; counts the frames drawn in part.
  void Compare(const std::string& step) {
    SCOPED_TRACE(step);
    Engine::DrawList list;
    list.Build(*Engine::Scene::Current());
    Compare(list, step);
  }
  void Compare(const Engine::DrawList& list, const std::string& step) {
    const std::vector<std::uint8_t> a = Draw(*kept, keptScreen, list, GetParam());
    const std::vector<std::uint8_t> b = Draw(*whole, wholeScreen, list, false);
    ASSERT_EQ(a.size(), b.size());
    std::size_t worst = 0, at = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      const std::size_t d = static_cast<std::size_t>(std::abs(int{a[i]} - int{b[i]}));
      if (d > worst) worst = d, at = i;
    }
    EXPECT_LE(worst, 1u) << step << ": pixel " << (at / 3) % kWidth << ", " << (at / 3) / kWidth << " (from the top) differs by "
                         << worst;
    if (!kept->Stats().wholeFrame) ++partial;
    if (kept->Stats().damageBoxes > 1) ++severalBoxes;
  }

  Platform::Sdl::OffscreenRenderer gl;
  std::unique_ptr<Platform::Gles::Renderer> kept, whole;
  Platform::Gles::ColourFramebuffer keptScreen, wholeScreen;
  int partial = 0, severalBoxes = 0;
};

TEST_P(KeptFramePicture, EveryStepOfAGameLooksAsWhenDrawnWhole) {
  Driver::Options options;
  options.screen = {kWidth, kHeight};
  Driver d(options);
  Tessera::Testing::OpenClassicPlay(d);
  auto* play = Zorvik::Plenthor::GamePlay::instance.Get();
  ASSERT_NE(play, nullptr);
  play->upcomingBlockFillMode = Zorvik::Plenthor::UpcomingBlockFillMode::AddNewOnAllEmpty;
  Compare("the play screen");
  // A row one cell short: the single piece completes it, and the clear's bursts and count-up follow.
  Tessera::Testing::FillCells([](int row, int column) { return row == 0 && column != 9; });
  Tessera::Testing::Hand({"Single", "Square3", "Line5H"});
  Ok(d, "frames 1");
  Compare("a row one cell short");
  ASSERT_TRUE(Ok(d, "place 1 0 9")["accepted"].get<bool>());
  Compare("the piece let go over its cell");
  for (int i = 0; i < 40; ++i) {
    Ok(d, "frames 1");
    Compare("the clear, frame " + std::to_string(i));
  }
  Ok(d, "click OnMenuButtonPressed");
  for (int i = 0; i < 20; ++i) {
    Ok(d, "frames 1");
    Compare("the menu opening, frame " + std::to_string(i));
  }
  Ok(d, "theme light");
  Compare("the light theme");
  Ok(d, "frames 3");
  Compare("after the theme switch");

  EXPECT_GT(partial, 20) << "most steps change little and must be drawn in part";
  EXPECT_GT(severalBoxes, 0) << "changes far apart are redrawn as boxes of their own";
}

INSTANTIATE_TEST_SUITE_P(Screen, KeptFramePicture, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "KeepsPicture" : "Swapped"; });

}  // namespace
