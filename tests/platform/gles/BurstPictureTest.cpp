// A line clear's burst as the player sees it: a spray of small squares around its cell, never a
// flood of colour over the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Random.h"
#include "engine/data/Resources.h"
#include "game/content/Palette.h"
#include "game/templates/Effects.h"
#include "tests/platform/gles/GlesTestContext.h"

namespace Platform::Gles::Testing {
using namespace Engine;
namespace {

class BurstPicture : public GlesTestContext {};

TEST_F(BurstPicture, ABurstIsAFewSmallSquaresAroundItsCell) {
  Random::Seed(7);
  Zorvik::Plenthor::Templates::RegisterEffectTemplates();
  // The phone's 1080-unit-wide canvas shown 270 pixels wide: a board cell (about 100 units) is
  // 25 pixels here. The burst plays in a layer of those units, as the play screen's does.
  constexpr float kUnitsToPixels = 0.25f;
  constexpr float kCell = 100 * kUnitsToPixels;
  Object* zone = Object::Create("ParticlePlayZone", canvasObject);
  zone->SetLocalScale({kUnitsToPixels, kUnitsToPixels, 1});
  const auto& blue = Zorvik::Plenthor::Content::GamePalette().dark[static_cast<int>(BlockColorName::BLUE)];
  Object* burst = Resources::Instantiate(blue.Particle, zone);
  ASSERT_NE(burst, nullptr);
  const Vec2 at{40, -30};  // in pixels from the centre
  burst->SetLocalPosition({at.x / kUnitsToPixels, at.y / kUnitsToPixels, 0});

  const Rgb bg = Expected(background);
  for (const int frames : {1, 6, 12}) {  // just started, flying, fading (0.3 s)
    for (int i = 0; i < frames; ++i) scene.Step(1.0 / 60.0);
    Draw();
    int painted = 0;
    float farthest = 0;
    for (int y = 0; y < kDrawable; ++y)
      for (int x = 0; x < kDrawable; ++x) {
        if (NearWithin(Drawable(x, y), bg, 4)) continue;
        ++painted;
        const float dx = static_cast<float>(x - kDrawable / 2) - at.x, dy = static_cast<float>(y - kDrawable / 2) - at.y;
        farthest = std::max(farthest, std::sqrt(dx * dx + dy * dy));
      }
    EXPECT_GT(painted, 0) << "after " << frames << " frames";
    // Twenty squares of at most a fifth of a cell cover well under two cells, within three cells of it.
    EXPECT_LT(static_cast<float>(painted), 2 * kCell * kCell) << "after " << frames << " frames";
    EXPECT_LT(farthest, 3 * kCell) << "after " << frames << " frames";
  }
}

}  // namespace
}  // namespace Platform::Gles::Testing
