// The announcement at a game's end as the player sees it, in both themes: a card in the dialog
// style (the board's colour inside the theme's edge) over the board dimmed as under a dialog.
// Drawn by the game's renderer on an offscreen context; skipped where there is no GL.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/driver/Driver.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Camera.h"
#include "game/board/BlockManager.h"
#include "game/content/Palette.h"
#include "game/gameplay/GamePlay.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "tests/platform/sdl/PictureFile.h"
#include "tests/support/DriverSteps.h"
#include "tests/support/PlaySetup.h"

using Tessera::Driver;
using Tessera::Testing::Ok;
using Tessera::Testing::Rgb;
using Tessera::Testing::ToRgb;
using namespace Zorvik::Plenthor;

namespace {

constexpr int kWidth = 540, kHeight = 960;  // half the phone's size: 0.5 pixels a canvas unit

bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

::testing::AssertionResult Looks(const char* what, Rgb got, Rgb want, int tolerance) {
  if (Near(got, want, tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": (" << got.r << ", " << got.g << ", " << got.b << ") instead of ("
                                       << want.r << ", " << want.g << ", " << want.b << ")";
}

class AnnouncementPicture : public ::testing::Test {
protected:
  void SetUp() override {
    Engine::Log::SetEcho(false);
    std::string error;
    if (!gl.Start("", &error)) GTEST_SKIP() << error;
  }

  // The frame as drawn now.
  std::vector<std::uint8_t> Picture() {
    Engine::DrawList list;
    list.Build(*Engine::Scene::Current());
    std::vector<std::uint8_t> rgb;
    std::string error;
    EXPECT_TRUE(gl.Draw(list, kWidth, kHeight, rgb, &error)) << error;
    return rgb;
  }

  static Rgb At(const std::vector<std::uint8_t>& rgb, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 3;
    if (i + 2 >= rgb.size()) return {-1, -1, -1};
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }

  // A board cell's centre in picture pixels (from the top left).
  static std::pair<int, int> CellPixel(int row, int column) {
    const BlockData* cell = BlockManager::instance->FindBlock(row, column);
    const Engine::Vec3 p = Engine::Camera::Main()->WorldToScreenPoint(cell->block->GetObject()->WorldPosition());
    return {static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y)};
  }

  Platform::Sdl::OffscreenRenderer gl;
};

TEST_F(AnnouncementPicture, AnEdgedCardOverTheDimmedBoardInBothThemes) {
  const Content::Palette& palette = Content::GamePalette();
  for (const bool dark : {true, false}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    Driver::Options options;
    options.screen = {kWidth, kHeight};
    Driver d(options);
    Ok(d, "pref-set Classic_playedBefore int 1");
    Ok(d, "start");
    Ok(d, dark ? "theme dark" : "theme light");
    Ok(d, "play classic");
    Ok(d, "wait 1.5");
    GamePlay* play = GamePlay::instance.Get();
    ASSERT_NE(play, nullptr);
    play->upcomingBlockFillMode = UpcomingBlockFillMode::AddNewOnAllEmpty;
    Tessera::Testing::FillAllButIsolatedHoles();
    Tessera::Testing::Hand({"Single", "Square3", "Line5H"});
    Ok(d, "frames 1");

    const auto [holeX, holeY] = CellPixel(1, 1);  // an empty cell, well clear of the card
    const Rgb empty = ToRgb(dark ? palette.emptyCell.dark : palette.emptyCell.light);
    EXPECT_TRUE(Looks("an empty cell before the end", At(Picture(), holeX, holeY), empty, 3));

    ASSERT_TRUE(Ok(d, "place 1 0 0")["accepted"].get<bool>());
    Ok(d, "wait 1");
    ASSERT_TRUE(play->IsGameEnding());
    const std::vector<std::uint8_t> shown = Picture();

    // The board behind is dimmed as under a dialog: 0.3 of its colour.
    const Rgb dimmed{empty.r * 3 / 10, empty.g * 3 / 10, empty.b * 3 / 10};
    EXPECT_TRUE(Looks("the dimmed empty cell", At(shown, holeX, holeY), dimmed, 6));
    // The card, 900 × 240 units centred 120 units above the middle: 450 × 120 pixels here, its left
    // side at x = 45 from y = 360 to 480. Its edge there is 3 pixels wide, the board's colour inside.
    const Rgb edge = ToRgb(dark ? palette.edge.dark : palette.edge.light);
    const Rgb board = ToRgb(dark ? palette.board.dark : palette.board.light);
    for (const int y : {390, 420, 450}) {
      EXPECT_TRUE(Looks("the card's edge", At(shown, 46, y), edge, 8)) << "y " << y;
      EXPECT_TRUE(Looks("the card's fill", At(shown, 60, y), board, 3)) << "y " << y;
      EXPECT_FALSE(Near(At(shown, 40, y), board, 8)) << "the card does not run into the board at y " << y;
    }
  }
}

}  // namespace
