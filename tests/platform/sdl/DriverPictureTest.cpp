// Pictures of the game through the driver's `shot`: drawn by the game's renderer offscreen and
// read back from the PNG file, checked at places the game itself reports (cell centres, the
// tray's pieces, the cards), with tolerances rather than exact bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>


#include "app/driver/Driver.h"
#include "app/driver/GlPictures.h"
#include "engine/media/SpriteLibrary.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "game/board/BlockManager.h"
#include "game/board/BlockTrayManager.h"
#include "game/gameplay/GamePlay.h"
#include "game/screens/GameController.h"
#include "tests/platform/sdl/PictureFile.h"
#include "tests/support/DriverSteps.h"
#include "tests/support/PlaySetup.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using Tessera::Testing::Ok;

using Tessera::Testing::Distance;
using Tessera::Testing::Rgb;
using Tessera::Testing::ToRgb;
using Shot = Tessera::Testing::PngPicture;

// The colour an image shows: its tint times its sprite's fill.
Rgb Shown(const Engine::Image& image) {
  Engine::Color c = image.GetColor();
  if (const Engine::SpriteDesc* desc = Engine::SpriteLibrary::Find(image.GetSprite())) c = {c.r * desc->fill.r, c.g * desc->fill.g, c.b * desc->fill.b, c.a};
  return ToRgb(c);
}

Engine::Vec2 PointOf(const Engine::Object* o, float fx = 0.5f, float fy = 0.5f) {
  return Tessera::Testing::ScreenPointOf(o, fx, fy);
}

Engine::Image* CellImage(int row, int column) {
  auto* board = Zorvik::Plenthor::BlockManager::instance.Get();
  const Zorvik::Plenthor::BlockData* cell = board ? board->FindBlock(row, column) : nullptr;
  return cell ? cell->block.Get() : nullptr;
}

class DriverPicture : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tessera-driver-picture-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Tessera::Testing::OpenClassicPlay(d);
    play = Zorvik::Plenthor::GamePlay::instance.Get();
    ASSERT_NE(play, nullptr);
    play->upcomingBlockFillMode = Zorvik::Plenthor::UpcomingBlockFillMode::AddNewOnAllEmpty;
  }
  void TearDown() override {
    d.End();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // The frame as `shot` writes it; false (the test skipped) where there is no GL.
  bool Take(const std::string& name, Shot& out) {
    const fs::path png = dir / name;
    const json answer = d.Run("shot " + png.string());
    if (!answer["ok"].get<bool>()) {
      const std::string error = answer["error"].get<std::string>();
      if (error.find("no GL") != std::string::npos) {
        skip = error;
        return false;
      }
      ADD_FAILURE() << answer;
      return false;
    }
    out = Tessera::Testing::LoadPng(png);
    EXPECT_EQ(out.width, answer["width"].get<int>());
    return !out.rgb.empty();
  }

  static void ExpectNear(const Shot& shot, Engine::Vec2 at, Rgb want, const std::string& what, int tolerance = 16) {
    const Rgb got = shot.At(at);
    EXPECT_LE(Distance(got, want), tolerance) << what << " at " << at.x << "," << at.y << ": " << got << " want " << want;
  }

  fs::path dir;
  Tessera::GlPictures gl;
  Tessera::Driver d{[this] {
    Tessera::Driver::Options o;
    o.pictures = &gl;
    return o;
  }()};
  Zorvik::Plenthor::GamePlay* play = nullptr;
  std::string skip;
};

}  // namespace

TEST_F(DriverPicture, TheBoardAndTheTrayInBothThemesAndAPlacedCellFollowsTheSwitch) {
  Tessera::Testing::Hand({"Single", "Square2", "Line3H"});
  Ok(d, "frames 1");
  ASSERT_TRUE(Ok(d, "place 1 4 4")["accepted"].get<bool>());
  Ok(d, "wait 1");
  auto* tray = Zorvik::Plenthor::BlockTrayManager::instance.Get();
  ASSERT_NE(tray, nullptr);

  std::vector<Rgb> empty, placed, background;
  for (const char* theme : {"dark", "light"}) {
    SCOPED_TRACE(theme);
    if (std::string(theme) == "light") {
      Ok(d, "theme light");
      Ok(d, "frames 2");
    }
    Shot shot;
    if (!Take(std::string(theme) + ".png", shot)) {
      if (!skip.empty()) GTEST_SKIP() << skip;
      return;
    }
    EXPECT_EQ(shot.width, 1080);
    EXPECT_EQ(shot.height, 1920);
    for (auto [row, column] : {std::pair{0, 0}, std::pair{9, 9}, std::pair{4, 5}}) {
      const Engine::Image* cell = CellImage(row, column);
      ASSERT_NE(cell, nullptr);
      ExpectNear(shot, PointOf(cell->GetObject()), Shown(*cell), "empty cell");
    }
    const Engine::Image* cell = CellImage(4, 4);
    ASSERT_NE(cell, nullptr);
    // Left of the centred marking: the cell's own colour.
    ExpectNear(shot, PointOf(cell->GetObject(), 0.2f, 0.5f), Shown(*cell), "placed cell " + cell->GetSprite());
    // The tray's square piece: its first cell, left of the marking.
    const Engine::Object* piece = tray->PieceIn(2);
    ASSERT_NE(piece, nullptr);
    const Engine::Image* pieceCell = piece->GetComponentInChildren<Engine::Image>();
    ASSERT_NE(pieceCell, nullptr);
    ExpectNear(shot, PointOf(pieceCell->GetObject(), 0.2f, 0.5f), Shown(*pieceCell), "tray piece " + pieceCell->GetSprite());
    empty.push_back(Shown(*CellImage(0, 0)));
    placed.push_back(shot.At(PointOf(cell->GetObject(), 0.2f, 0.5f)));
    background.push_back(shot.At({8, 8}));
    ExpectNear(shot, {8, 8}, ToRgb(Engine::Camera::Main()->BackgroundColor()), "background");
  }
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_GT(Distance(empty[0], empty[1]), 150) << "the empty cells change with the theme";
  EXPECT_GT(Distance(background[0], background[1]), 300) << "so does the background";
  EXPECT_GT(Distance(placed[0], placed[1]), 20) << "the placed cell takes the light theme's look of its colour";
}

TEST_F(DriverPicture, AClearInProgressLeavesTheRestOfTheBoardAsItWas) {
  Tessera::Testing::FillCells([](int row, int column) { return row == 0 && column > 0; });
  Tessera::Testing::Hand({"Single", "Square2", "Line3H"});
  Ok(d, "frames 1");
  ASSERT_TRUE(Ok(d, "place 1 0 0")["accepted"].get<bool>());
  for (int i = 0; i < 30 && !play->IsClearRunning(); ++i) Ok(d, "frames 1");
  ASSERT_TRUE(play->IsClearRunning());
  Ok(d, "frames 4");  // a few cells cleared, their bursts flying
  Shot shot;
  if (!Take("clear.png", shot)) {
    if (!skip.empty()) GTEST_SKIP() << skip;
    return;
  }
  // Bursts stay at their cells: every cell two rows away and more shows its empty colour.
  for (int row = 2; row < 10; ++row)
    for (int column = 0; column < 10; ++column) {
      const Engine::Image* cell = CellImage(row, column);
      ASSERT_NE(cell, nullptr);
      ExpectNear(shot, PointOf(cell->GetObject()), Shown(*cell), "cell " + std::to_string(row) + "," + std::to_string(column));
    }
  // The far end of the line is still to be cleared: it shows its piece, not an empty cell.
  const Engine::Image* last = CellImage(0, 9);
  ASSERT_NE(last, nullptr);
  const Engine::Image* empty = CellImage(5, 5);
  EXPECT_GT(Distance(shot.At(PointOf(last->GetObject(), 0.2f, 0.5f)), Shown(*empty)), 60);
}

TEST_F(DriverPicture, TheGameOverCardStandsOutOverTheDimmedBoardWithItsTexts) {
  Tessera::Testing::FillAllButIsolatedHoles();
  Tessera::Testing::Hand({"Single", "Square3", "Line5H"});
  Ok(d, "frames 1");
  ASSERT_TRUE(Ok(d, "place 1 0 0")["accepted"].get<bool>());
  Tessera::Testing::WaitForGameOverScreen(d);
  Ok(d, "wait 1");
  auto* root = Zorvik::Plenthor::GameController::instance.Get();
  ASSERT_TRUE(root && !root->WindowStack.empty());
  Engine::Object* screen = root->WindowStack.back().Get();
  ASSERT_TRUE(screen && screen->Name() == "GameOver");
  Engine::Object* card = screen->FindDeep("panel");
  Engine::Object* retry = screen->FindDeep("btnRetry");
  Engine::Object* score = screen->FindDeep("txtScore");
  ASSERT_TRUE(card && retry && score);
  Shot shot;
  if (!Take("gameover.png", shot)) {
    if (!skip.empty()) GTEST_SKIP() << skip;
    return;
  }
  const Engine::Image* cardImage = card->GetComponent<Engine::Image>();
  ASSERT_NE(cardImage, nullptr);
  const Rgb cardColour = Shown(*cardImage);
  ExpectNear(shot, PointOf(card, 0.03f, 0.5f), cardColour, "the card's edge area");
  ExpectNear(shot, PointOf(retry, 0.08f, 0.5f), Shown(*retry->GetComponent<Engine::Image>()), "the retry button");
  // Around the card the board is dimmed: darker than the card, and clearly apart from it.
  const Rgb outside = shot.At({8, 8});
  EXPECT_GT(Distance(outside, cardColour), 30) << outside << " vs " << cardColour;
  // The score is written on the card: many of its rectangle's pixels are not the card's colour.
  int inked = 0, total = 0;
  const Engine::Vec2 lo = PointOf(score, 0, 0), hi = PointOf(score, 1, 1);
  for (float y = lo.y; y < hi.y; y += 2)
    for (float x = lo.x; x < hi.x; x += 2, ++total) inked += Distance(shot.At({x, y}), cardColour) > 90;
  ASSERT_GT(total, 0);
  EXPECT_GT(inked, total / 50) << inked << " of " << total;
}
