// The desktop program end to end, without a display: it renders a play screen offscreen and
// saves a picture, whose pixels are checked at cells found by running the same game in-process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>


#include <nlohmann/json.hpp>

#include "engine/data/Prefs.h"
#include "engine/data/SqlitePrefsBackend.h"
#include "engine/media/SpriteDesc.h"
#include "engine/media/SpriteLibrary.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "game/board/BlockManager.h"
#include "game/board/BlockTrayManager.h"
#include "game/gameplay/GameMode.h"
#include "game/screens/ScreenLoader.h"
#include "tests/platform/sdl/PictureFile.h"
#include "tests/support/TestWorld.h"

namespace {
namespace fs = std::filesystem;

constexpr int kWidth = 540, kHeight = 960;
constexpr int kFrames = 30;
constexpr std::uint32_t kSeed = 7;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

using Tessera::Testing::Distance;
using Tessera::Testing::Rgb;
using Tessera::Testing::ScreenPointOf;
using Tessera::Testing::ToRgb;
using Picture = Tessera::Testing::PngPicture;

// What the picture should show, found by running the same game in-process on the same clock.
struct Probe {
  Engine::Vec2 point;
  Rgb colour;
  std::string what;
};

class SdlDesktop : public Tessera::Testing::TestWorld {
protected:
  void SetUp() override {
    TestWorld::SetUp();
    dir = fs::temp_directory_path() / ("tessera-sdl-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    TestWorld::TearDown();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Runs the program with `env` before it (stdout and stderr into `output`); false with `skip`
  // set when no GL context can be had on this machine.
  bool RunProgram(const std::string& env, const std::string& args, std::string& output, std::string& skip) {
#ifndef TESSERA_DESKTOP_PATH
    (void)env, (void)args, (void)output;
    skip = "the desktop program is not part of this build";
    return false;
#else
    const fs::path log = dir / "run.log";
    const std::string cmd = env + " '" + std::string(TESSERA_DESKTOP_PATH) + "' " + args + " > '" + log.string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    output = ReadAll(log);
    if (status != 0) {
      for (const char* noGl : {"no OpenGL ES 2.0 context", "the window could not be opened", "no display could be opened"})
        if (output.find(noGl) != std::string::npos) {
          skip = "no GL context on this machine: " + output;
          return false;
        }
    }
    EXPECT_EQ(status, 0) << output;
    return status == 0;
#endif
  }

  bool RunDesktop(const std::string& mode, const fs::path& dataDir, const fs::path& png, std::string& skip) {
    std::string output;
    return RunProgram("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy",
                      "--frames " + std::to_string(kFrames) + " --seed " + std::to_string(kSeed) + " --screenshot '" +
                          png.string() + "' --mode " + mode + " --data-dir '" + dataDir.string() + "'",
                      output, skip);
  }

  // The same game in-process: the seed, the mode and the frames of the program's run.
  void StartLikeTheProgram(Zorvik::Plenthor::GameMode mode, bool dark) {
    device.screenSize = {kWidth, kHeight};
    Engine::Screen::SetSize(kWidth, kHeight);
    if (!dark) Engine::Prefs::SetInt("isDarkTheme", 1);
    StartApp(kSeed);
    ASSERT_NE(Zorvik::Plenthor::OpenPlayScreen(mode), nullptr);
    Frames(kFrames);
  }

  static Engine::Object* Cell(int row, int column) {
    auto* board = Zorvik::Plenthor::BlockManager::instance.Get();
    return board ? board->GetObject()->FindChild("Block_" + std::to_string(row) + "_" + std::to_string(column)) : nullptr;
  }

  static Picture Load(const fs::path& png) {
    Picture pic = Tessera::Testing::LoadPng(png);
    EXPECT_EQ(pic.width, kWidth);
    EXPECT_EQ(pic.height, kHeight);
    return pic;
  }

  static void Check(const Picture& pic, const std::vector<Probe>& probes, int tolerance) {
    for (const Probe& p : probes) {
      const Rgb got = pic.At(p.point);
      EXPECT_LE(Distance(got, p.colour), tolerance)
          << p.what << " at " << p.point.x << "," << p.point.y << ": got " << got.r << "," << got.g << "," << got.b
          << " want " << p.colour.r << "," << p.colour.g << "," << p.colour.b;
    }
  }

  fs::path dir;
};

TEST_F(SdlDesktop, ThePictureIsThePhoneSizedWindowAsPng) {
  const fs::path png = dir / "shot.png";
  std::string skip;
  if (!RunDesktop("classic", dir / "data", png, skip)) {
    if (!skip.empty()) GTEST_SKIP() << skip;
    return;
  }
  const std::string bytes = ReadAll(png);
  ASSERT_GE(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  auto be32 = [&](std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
  };
  EXPECT_EQ(be32(16), static_cast<std::uint32_t>(kWidth));
  EXPECT_EQ(be32(20), static_cast<std::uint32_t>(kHeight));
  // The run ended in order: the store was written.
  EXPECT_TRUE(fs::exists(dir / "data" / "tessera.db"));
}

// No sound device is one line in the terminal: what the sound system's libraries say about it
// themselves (ALSA writes eight lines on a machine without a card) is kept for --verbose.
TEST_F(SdlDesktop, NoSoundDeviceIsOneLineAtStart) {
  // A device name that no machine has: ALSA looks for it and complains, on every machine.
  const std::string env = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa AUDIODEV=tessera-no-such-device";
  const std::string args = "--frames 2 --data-dir '" + (dir / "data").string() + "'";
  std::string output, skip;
  if (!RunProgram(env, args, output, skip)) {
    if (!skip.empty()) GTEST_SKIP() << skip;
    return;
  }
  std::istringstream lines(output);
  int soundLines = 0;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_EQ(line.find("ALSA lib"), std::string::npos) << output;
    EXPECT_EQ(line.find("[debug]"), std::string::npos) << output;
    soundLines += line.find("sound") != std::string::npos;
  }
  EXPECT_EQ(soundLines, 1) << output;
  EXPECT_NE(output.find("[info] no sound"), std::string::npos) << output;

  ASSERT_TRUE(RunProgram(env, args + " --verbose", output, skip)) << skip;
  EXPECT_NE(output.find("[info] no sound"), std::string::npos) << output;
  if (output.find("ALSA:") != std::string::npos) {  // ALSA itself was asked, and its own words are there now
    EXPECT_NE(output.find("[debug] sound system: ALSA lib"), std::string::npos) << output;
  }
}

TEST_F(SdlDesktop, EmptyAndFilledCellsShowTheirThemeColoursInBothThemes) {
  std::vector<Rgb> emptyColours;
  for (bool dark : {true, false}) {
    SCOPED_TRACE(dark ? "dark theme" : "light theme");
    const fs::path data = dir / (dark ? "dark" : "light");
    if (!dark) {
      // As a player who chose the light theme earlier left the store.
      fs::create_directories(data);
      Engine::Prefs::Use(std::make_unique<Engine::SqlitePrefsBackend>((data / "tessera.db").string()));
      Engine::Prefs::SetInt("isDarkTheme", 1);
      ASSERT_TRUE(Engine::Prefs::Flush());
      Engine::Prefs::Close();
      Engine::Prefs::Use(std::make_unique<Engine::MemoryPrefsBackend>(disk));
    }
    StartLikeTheProgram(Zorvik::Plenthor::GameMode::classic, dark);
    std::vector<Probe> probes;
    for (auto rc : {std::pair{0, 0}, std::pair{4, 5}, std::pair{9, 9}}) {
      Engine::Object* cell = Cell(rc.first, rc.second);
      ASSERT_NE(cell, nullptr);
      probes.push_back({ScreenPointOf(cell, 0.5f, 0.5f), ToRgb(cell->GetComponent<Engine::Image>()->GetColor()), "empty cell"});
    }
    emptyColours.push_back(probes.front().colour);
    // A cell of the first piece in the tray, left of its centred marking.
    auto* tray = Zorvik::Plenthor::BlockTrayManager::instance.Get();
    ASSERT_NE(tray, nullptr);
    Engine::Object* piece = tray->PieceIn(1);
    ASSERT_NE(piece, nullptr);
    Engine::Image* pieceCell = piece->GetComponentInChildren<Engine::Image>();
    ASSERT_NE(pieceCell, nullptr);
    // Piece sprites carry their colour (the tint is white): the fill of the sprite's description.
    const Engine::SpriteDesc* desc = Engine::SpriteLibrary::Find(pieceCell->GetSprite());
    ASSERT_NE(desc, nullptr) << pieceCell->GetSprite();
    const Engine::Color c = pieceCell->GetColor(), f = desc->fill;
    const Engine::Color filled{c.r * f.r, c.g * f.g, c.b * f.b, c.a * f.a};
    probes.push_back({ScreenPointOf(pieceCell->GetObject(), 0.25f, 0.5f), ToRgb(filled), "filled cell " + pieceCell->GetSprite()});
    app->Kill();
    app.reset();

    const fs::path png = dir / (dark ? "dark.png" : "light.png");
    std::string skip;
    if (!RunDesktop("classic", data, png, skip)) {
      if (!skip.empty()) GTEST_SKIP() << skip;
      return;
    }
    Check(Load(png), probes, 12);
  }
  ASSERT_EQ(emptyColours.size(), 2u);
  EXPECT_GT(Distance(emptyColours[0], emptyColours[1]), 200);  // the themes really differ
}

TEST_F(SdlDesktop, AHexagonCellIsFilledAtItsCentreButNotInItsCorners) {
  StartLikeTheProgram(Zorvik::Plenthor::GameMode::hexa, true);
  auto* board = Zorvik::Plenthor::BlockManager::instance.Get();
  ASSERT_NE(board, nullptr);
  ASSERT_FALSE(board->BlockList.empty());
  // The left cell of the top row: the top-left corner of its square lies outside every hexagon
  // (inside the board, the neighbouring rows fill the corners).
  Engine::Image* cellImage = nullptr;
  Engine::Vec2 centre;
  for (const auto& b : board->BlockList) {
    Engine::Image* img = b.block.Get();
    if (!img) continue;
    const Engine::Vec2 c = ScreenPointOf(img->GetObject(), 0.5f, 0.5f);
    if (!cellImage || c.y > centre.y + 1 || (std::fabs(c.y - centre.y) <= 1 && c.x < centre.x)) cellImage = img, centre = c;
  }
  ASSERT_NE(cellImage, nullptr);
  const Rgb colour = ToRgb(cellImage->GetColor());
  const Engine::Vec2 corner = ScreenPointOf(cellImage->GetObject(), 0.04f, 0.96f);
  app->Kill();
  app.reset();

  const fs::path png = dir / "hexa.png";
  std::string skip;
  if (!RunDesktop("hexa", dir / "hexa", png, skip)) {
    if (!skip.empty()) GTEST_SKIP() << skip;
    return;
  }
  const Picture pic = Load(png);
  Check(pic, {{centre, colour, "hexagon centre"}}, 12);
  EXPECT_GT(Distance(pic.At(corner), colour), 12) << "the corner of the hexagon's square is not painted";
}

TEST_F(SdlDesktop, AScriptRunsTheDriversCommandsInTheWindowAtTheSizeAsked) {
#ifndef TESSERA_DESKTOP_PATH
  GTEST_SKIP() << "the desktop program is not part of this build";
#else
  const fs::path script = dir / "script.txt", out = dir / "answers.txt", png = dir / "window.png";
  {
    std::ofstream s(script);
    s << "seed 7\nstart\nplay classic\nframes 30\nshot " << png.string() << "\nshot " << (dir / "none" / "x.png").string()
      << "\nplace 1 4 4\nwait 1\ndump\nexit\n";
  }
  const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(TESSERA_DESKTOP_PATH) +
                          "' --size 600x900 --script '" + script.string() + "' > '" + out.string() + "' 2>&1";
  const int status = std::system(cmd.c_str());
  const std::string output = ReadAll(out);
  if (status != 0 && output.find("no OpenGL ES 2.0 context") != std::string::npos) GTEST_SKIP() << output;
  ASSERT_EQ(status, 0) << output;
  std::vector<nlohmann::json> answers;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) answers.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(answers.size(), 10u) << output;
  EXPECT_TRUE(answers[4]["ok"].get<bool>()) << answers[4];
  // The picture is the letterboxed phone picture of a 600 × 900 window.
  EXPECT_EQ(answers[4]["height"], 900);
  EXPECT_EQ(answers[4]["width"], 506);
  EXPECT_FALSE(answers[5]["ok"].get<bool>()) << "a picture into a missing folder is refused";
  EXPECT_TRUE(answers[6]["accepted"].get<bool>()) << answers[6];
  // The same clock as the driver's: 30 + 1 + the drag's frames + 60.
  const nlohmann::json& dump = answers[8];
  EXPECT_GT(dump["play"]["Score"].get<int>(), 0) << "the piece was placed through the window's frames";
  EXPECT_NEAR(dump["time"].get<double>(), dump["frame"].get<double>() / 60.0, 1e-6);
  const std::string bytes = ReadAll(png);
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
#endif
}

}  // namespace
