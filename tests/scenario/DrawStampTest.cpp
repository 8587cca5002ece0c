// The window skips building and hashing the draw list whenever the draw stamp has not moved since
// the list was last built. Played for real through the driver (every mode's game, the menus, the
// dialogs, the language chooser, the theme, undo and trash): on every frame the stamp calls still,
// a list built afresh must have the very signature of the one kept, or the window would go on
// showing a stale picture. And still screens must leave the stamp still, or the window gains
// nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/app/App.h"
#include "app/driver/Bot.h"
#include "app/driver/Driver.h"
#include "app/driver/DriverHost.h"
#include "engine/core/DrawStamp.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"
#include "game/screens/GameController.h"
#include "platform/headless/HeadlessClock.h"
#include "platform/headless/SoftwareCanvas.h"
#include "tests/support/DriverSteps.h"
#include "tests/support/PlaySetup.h"

using Tessera::Bot;
using Tessera::Driver;
using Tessera::Testing::Ok;
using namespace Zorvik::Plenthor;

namespace {

std::string Where() {
  std::string names;
  if (const GameController* root = GameController::instance.Get())
    for (const std::string& n : root->WindowNames()) names += (names.empty() ? "" : " > ") + n;
  return "frame " + std::to_string(Engine::Time::frameCount()) + " on " + names;
}

// Steps the app as the headless driver does, and keeps a draw list the way the window's frame
// loop does: rebuilt only when stale. Every frame it is not stale, a fresh list is checked against it.
class StampCheckingHost final : public Tessera::DriverHost {
public:
  void Frame(Tessera::App& app) override {
    app.Step(Platform::Headless::HeadlessClock::kFrame);
    Engine::Scene* scene = app.GetScene();
    if (!scene) return;
    if (kept_.Stale(*scene)) {
      kept_.Build(*scene);
      keptSignature_ = kept_.Signature();
      ++built;
      if (!kept_.RenderRequests().empty()) Platform::Headless::SoftwareCanvas::ServeRenderRequests(kept_);
      return;
    }
    ++still;
    fresh_.Build(*scene);
    if (fresh_.Signature() != keptSignature_ && missed.size() < 10) missed.push_back(Where());
  }

  bool Shot(Tessera::App&, Engine::Picture&, std::string* error) override {
    if (error) *error = "no pictures here";
    return false;
  }

  int built = 0, still = 0;
  std::vector<std::string> missed;  // where a still frame's picture had changed after all

private:
  Engine::DrawList kept_, fresh_;
  std::uint64_t keptSignature_ = 0;
};

Driver::Options WithHost(StampCheckingHost& host) {
  Driver::Options options;
  options.host = &host;
  return options;
}

}  // namespace

TEST(ScenarioDrawStamp, EveryModesGameSeenStillByTheStampShowsTheSamePicture) {
  for (const GameMode mode : {GameMode::classic, GameMode::plus, GameMode::bomb, GameMode::hexa, GameMode::timer}) {
    SCOPED_TRACE(ModeName(mode));
    StampCheckingHost host;
    Driver d{WithHost(host)};
    Bot::Options options;
    options.mode = mode;
    options.seed = 5;
    options.maxMoves = 40;
    Bot bot(d, options);
    const Bot::GameResult result = bot.PlayGame();
    EXPECT_GT(result.moves, 0);
    EXPECT_TRUE(host.missed.empty()) << host.missed.front();
    // Between the moves' animations the bot waits on still frames.
    EXPECT_GT(host.still, 0);
    EXPECT_GT(host.built, 0);
  }
}

TEST(ScenarioDrawStamp, MenusDialogsLanguageThemeUndoAndTrashSeenStillShowTheSamePicture) {
  StampCheckingHost host;
  Driver d{WithHost(host)};
  Ok(d, "seed 11");
  Ok(d, "pref-set Classic_playedBefore int 1");
  Ok(d, "start");
  const char* steps[] = {
      "wait 1",
      "click OnMenuButtonPressed",  // the main screen's settings menu
      "wait 1",
      "theme light",
      "wait 0.5",
      "click OnMenuButtonPressed",
      "wait 1",
      "click BtnTrans",  // the language chooser
      "wait 1",
      "lang French",
      "wait 1",
      "key back",  // the quit dialog
      "wait 1",
      "click OnCloseButtonPressed",
      "wait 1",
      "click OnPlayClassicButtonPressed",
      "wait 1.5",
      "place 1 0 0",
      "wait 2",
      "click OnUndoButtonPressed",
      "wait 1",
      "discard 2",
      "wait 2",
      "click OnMenuButtonPressed",  // the play screen's settings menu, the play held
      "wait 1",
      "click OnMenuButtonPressed",
      "wait 1",
      "theme dark",
      "wait 1",
      "focus 0",
      "wait 0.5",
      "focus 1",
      "wait 1",
  };
  for (const char* step : steps) {
    d.Run(step);  // a step the screen refuses leaves it as it is, which is still worth checking
    ASSERT_TRUE(host.missed.empty()) << "after " << step << ": " << host.missed.front();
  }
  EXPECT_GT(host.still, 300);
}

// A screen at rest moves nothing that is drawn, so the window builds no list for it at all; the
// dump shows the stamp.
TEST(ScenarioDrawStamp, ScreensAtRestLeaveTheStampWhereItIs) {
  Driver d{Driver::Options{}};
  Ok(d, "seed 3");
  Ok(d, "ads fill off");
  Ok(d, "pref-set Classic_playedBefore int 1");
  Ok(d, "pref-set Hexa_playedBefore int 1");
  Ok(d, "start");
  struct Screen {
    const char* what;
    const char* wayIn;
  };
  const Screen screens[] = {
      {"main screen", "frames 1"},
      {"quit dialog", "key back"},
      {"main screen again", "click OnCloseButtonPressed"},
      {"main screen's settings menu", "click OnMenuButtonPressed"},
      {"its settings menu closed", "click OnMenuButtonPressed"},
      {"classic play screen", "play classic"},
      {"its settings menu", "click OnMenuButtonPressed"},
      {"hexagonal play screen", "play hexa"},
  };
  const auto expectStill = [&d](const char* what) {
    Ok(d, "wait 4");  // everything that comes in has settled
    const auto before = Ok(d, "dump")["drawStamp"].get<std::uint64_t>();
    Ok(d, "frames 60");
    EXPECT_EQ(Ok(d, "dump")["drawStamp"].get<std::uint64_t>(), before) << what;
    EXPECT_EQ(Engine::DrawStamp::Value(), before) << what;
  };
  for (const Screen& s : screens) {
    Ok(d, s.wayIn);
    expectStill(s.what);
  }
  // A classic game ended by a last single cell that leaves two pieces fitting nowhere.
  Ok(d, "play classic");
  Ok(d, "wait 1.5");
  Tessera::Testing::FillAllButIsolatedHoles();
  Tessera::Testing::Hand({"Single", "Square3", "Line5H"});
  Ok(d, "frames 1");
  ASSERT_TRUE(Ok(d, "place 1 0 0")["accepted"].get<bool>());
  ASSERT_FALSE(Tessera::Testing::WaitForGameOverScreen(d).empty());
  expectStill("game-over screen");
}
