// What the player sees of the tray and of placed cells, through the driver's dump: every piece of
// both piece sets rests inside its own slot with a gap and clear of the undo and trash buttons;
// placed cells follow a theme switch in their own colour, also when the game is resumed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/driver/Driver.h"
#include "engine/core/Log.h"
#include "game/board/BlockTrayManager.h"
#include "tests/support/DriverSteps.h"
#include "tests/support/PlaySetup.h"

using nlohmann::json;
using Tessera::Driver;
using Tessera::Testing::Ok;
using namespace Zorvik::Plenthor;

namespace {

struct Box {
  double left, top, right, bottom;
};

Box BoxOf(const json& j) { return {j[0].get<double>(), j[1].get<double>(), j[2].get<double>(), j[3].get<double>()}; }

bool Apart(const Box& a, const Box& b) { return a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top; }

TEST(ScenarioTrayLook, EveryPieceOfBothSetsRestsInsideItsSlotWithAGapClearOfTheButtons) {
  constexpr double kGap = 12;  // pixels on a 1080-wide screen: what the eye needs between two pieces
  for (const char* mode : {"classic", "hexa"}) {
    SCOPED_TRACE(mode);
    Driver d(Driver::Options{});
    Engine::Log::SetEcho(false);
    Ok(d, "pref-set Classic_playedBefore int 1");
    Ok(d, "pref-set Hexa_playedBefore int 1");
    Ok(d, "start");
    Ok(d, std::string("play ") + mode);
    Ok(d, "wait 1.5");
    BlockTrayManager* tray = BlockTrayManager::instance.Get();
    ASSERT_NE(tray, nullptr);
    std::vector<std::string> names;
    for (const auto& t : tray->blockList) names.push_back(t->Name());
    ASSERT_GT(names.size(), 10u);
    for (const std::string& name : names) {
      Tessera::Testing::Hand({name, name, name});
      const json dump = Ok(d, "dump");
      std::vector<Box> buttons;
      for (const char* b : {"undo", "trash"})
        if (!dump["trayButtons"][b].is_null()) buttons.push_back(BoxOf(dump["trayButtons"][b]));
      ASSERT_FALSE(buttons.empty());
      for (const json& slot : dump["trayBoxes"]) {
        const std::string what = name + " in slot " + std::to_string(slot["slot"].get<int>());
        ASSERT_FALSE(slot["piece"].is_null()) << what;
        const Box piece = BoxOf(slot["piece"]), home = BoxOf(slot["home"]);
        EXPECT_GE(piece.left, home.left + kGap) << what;
        EXPECT_LE(piece.right, home.right - kGap) << what;
        EXPECT_GE(piece.top, home.top) << what;
        EXPECT_LE(piece.bottom, home.bottom) << what;
        for (const Box& button : buttons) EXPECT_TRUE(Apart(piece, button)) << what << " meets a button";
      }
    }
  }
}

// The filled cells of a dump by position, with their sprites.
std::map<std::pair<int, int>, std::string> FilledSprites(const json& dump) {
  std::map<std::pair<int, int>, std::string> out;
  for (const json& cell : dump["board"]["cells"])
    if (cell["filled"].get<bool>()) out[{cell["row"].get<int>(), cell["col"].get<int>()}] = cell["sprite"].get<std::string>();
  return out;
}

// "cell_red_dark" in the other theme is "cell_red_light".
std::string InTheme(std::string sprite, const std::string& theme) {
  const std::size_t cut = sprite.rfind('_');
  return sprite.substr(0, cut + 1) + theme;
}

TEST(ScenarioThemeLook, PlacedCellsTakeTheNewThemesLookOfTheirColourAndKeepItWhenResumed) {
  Driver d(Driver::Options{});
  Engine::Log::SetEcho(false);
  Ok(d, "seed 11");
  Ok(d, "pref-set Classic_playedBefore int 1");
  Ok(d, "start");
  Ok(d, "theme dark");
  Ok(d, "play classic");
  Ok(d, "wait 1.5");
  for (int slot = 1; slot <= 2; ++slot) {
    const json placed = Ok(d, "place " + std::to_string(slot) + " " + std::to_string(slot * 4 - 2) + " 4");
    ASSERT_TRUE(placed["accepted"].get<bool>()) << placed.dump();
    Ok(d, "wait 1");
  }
  const auto dark = FilledSprites(Ok(d, "dump"));
  ASSERT_FALSE(dark.empty());
  for (const auto& [cell, sprite] : dark) ASSERT_EQ(InTheme(sprite, "dark"), sprite);

  Ok(d, "theme light");
  json dump = Ok(d, "dump");
  auto light = FilledSprites(dump);
  ASSERT_EQ(light.size(), dark.size());
  for (const auto& [cell, sprite] : dark) EXPECT_EQ(light[cell], InTheme(sprite, "light"));
  // Every empty cell in the light theme's empty colour.
  const json emptyColour = dump["play"]["blockColor"];
  for (const json& cell : dump["board"]["cells"]) {
    if (!cell["filled"].get<bool>()) {
      EXPECT_EQ(cell["color"], emptyColour);
    }
  }

  // The stored game resumes in the current theme.
  Ok(d, "quit");
  Ok(d, "start");
  Ok(d, "wait 1.5");
  dump = Ok(d, "dump");
  ASSERT_FALSE(dump["play"].is_null());
  EXPECT_EQ(FilledSprites(dump), light);
  Ok(d, "theme dark");
  EXPECT_EQ(FilledSprites(Ok(d, "dump")), dark);
}

}  // namespace
