#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/driver/Driver.h"
#include "engine/core/Object.h"
#include "engine/data/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

using nlohmann::json;
using Tessera::Driver;

namespace {

std::filesystem::path FreshDir(const std::string& name) {
  auto dir = std::filesystem::path(::testing::TempDir()) / ("tessera-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Runs the real driver binary on a script and returns its answers, one JSON value per line.
std::vector<json> RunDriverBinary(const std::string& script, const std::string& extraArgs = "") {
  const auto dir = FreshDir("script");
  const auto file = dir / "run.txt";
  std::ofstream(file) << script;
  const std::string cmd = std::string(TESSERA_DRIVER_PATH) + " --script " + file.string() + " " + extraArgs;
  std::vector<json> answers;
  FILE* pipe = ::popen(cmd.c_str(), "r");
  if (!pipe) return answers;
  std::string line;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), pipe)) {
    line += buf.data();
    if (!line.empty() && line.back() == '\n') {
      answers.push_back(json::parse(line));
      line.clear();
    }
  }
  EXPECT_EQ(::pclose(pipe), 0);
  return answers;
}

Driver::Options InFolder(const std::filesystem::path& dir) {
  Driver::Options o;
  o.dataDir = dir.string();
  return o;
}

}  // namespace

TEST(ScenarioDriver, ScriptThroughTheBinaryAnswersEveryLineAndSurvivesBadCommands) {
  const auto answers = RunDriverBinary(
      "# a comment gets no answer\n"
      "\n"
      "frames 3\n"           // refused: not started
      "start\n"
      "wait 2.4\n"
      "bogus command\n"
      "frames -1\n"
      "pref-set bestscore_classic int 1520\n"
      "pref-set greeting string hello there\n"
      "pref-get greeting\n"
      "dump\n"
      "quit\n");
  ASSERT_EQ(answers.size(), 10u);
  EXPECT_FALSE(answers[0]["ok"]);
  EXPECT_TRUE(answers[1]["ok"]);
  EXPECT_EQ(answers[2]["frame"], 144);
  EXPECT_FALSE(answers[3]["ok"]);
  EXPECT_FALSE(answers[4]["ok"]);
  EXPECT_EQ(answers[7]["value"], "hello there");
  EXPECT_EQ(answers[7]["type"], "string");
  const json& dump = answers[8];
  EXPECT_DOUBLE_EQ(dump["time"].get<double>(), 2.4);
  EXPECT_EQ(dump["prefs"]["bestscore_classic"], 1520);
  EXPECT_TRUE(dump["screens"].is_array());
  EXPECT_TRUE(answers[9]["ok"]);
}

TEST(ScenarioDriver, BytesThatAreNotUtf8AndOutOfRangeWaitsNeverEndTheDriver) {
  // A lone continuation byte, a cut-off sequence and an overlong encoding, in a command and in a
  // stored text that every dump then reports.
  const std::string bad = "\x80\xE2\x82\xC0\xAF";
  const auto answers = RunDriverBinary("bogus" + bad + "\n"
                                       "start\n"
                                       "pref-set note string a" + bad + "b\n"
                                       "pref-get note\n"
                                       "wait 1e30\n"
                                       "wait inf\n"
                                       "wait nan\n"
                                       "wait -1\n"
                                       "wait 36001\n"
                                       "wait 0.5\n"
                                       "dump\n"
                                       "quit\n");
  // Every line parsed as JSON (the parser refuses text that is not UTF-8), and none was lost.
  ASSERT_EQ(answers.size(), 12u);
  EXPECT_FALSE(answers[0]["ok"]);
  EXPECT_TRUE(answers[2]["ok"]);
  const std::string note = answers[3]["value"].get<std::string>();
  EXPECT_EQ(note.front(), 'a');
  EXPECT_EQ(note.back(), 'b');
  EXPECT_NE(note.find("\xEF\xBF\xBD"), std::string::npos);  // U+FFFD in place of the bad bytes
  for (std::size_t i = 4; i <= 8; ++i) {
    EXPECT_FALSE(answers[i]["ok"]) << i;
    EXPECT_FALSE(answers[i].contains("frame")) << i;
  }
  EXPECT_EQ(answers[9]["frame"], 30);
  EXPECT_TRUE(answers[10]["prefs"]["note"].is_string());
  EXPECT_TRUE(answers[11]["ok"]);
}

TEST(ScenarioDriver, TheStoreOutlivesTheProcessOnlyAsFarAsItWasFlushed) {
  const auto dir = FreshDir("store");
  {
    Driver d(InFolder(dir));
    EXPECT_TRUE(d.Run("start")["ok"]);
    EXPECT_TRUE(d.Run("pref-set LaunchCount int 3")["ok"]);
    // Written by the game but never flushed: a kill loses it.
    Engine::Prefs::SetInt("unsaved", 1);
    EXPECT_TRUE(d.Run("kill")["ok"]);
    EXPECT_TRUE(d.Run("start")["ok"]);
    EXPECT_EQ(d.Run("pref-get unsaved")["value"], nullptr);
    Engine::Prefs::SetInt("saved", 2);
    EXPECT_TRUE(d.Run("quit")["ok"]);  // an orderly end flushes
  }
  // A second driver over the same folder sees the same store.
  Driver again(InFolder(dir));
  EXPECT_EQ(again.Run("pref-get LaunchCount")["value"], 3);
  EXPECT_EQ(again.Run("pref-get saved")["value"], 2);
  EXPECT_TRUE(std::filesystem::exists(dir / "tessera.db"));
}

TEST(ScenarioDriver, ClickGoesThroughTheRealPointerPath) {
  Driver d(Driver::Options{});
  ASSERT_TRUE(d.Run("start")["ok"]);
  Engine::Scene* scene = d.GetApp()->GetScene();
  Engine::Object* canvas = scene->FindRoot("Canvas");
  ASSERT_NE(canvas, nullptr);

  int plays = 0, covers = 0;
  auto makeButton = [&](const std::string& name, const std::string& handler, Engine::Vec2 at, int* counter) {
    Engine::Object* o = Engine::Object::Create(name, canvas);
    o->SetSizeDelta({200, 120});
    o->SetAnchoredPosition(at);
    o->AddComponent<Engine::Image>();
    auto* b = o->AddComponent<Engine::Button>();
    b->AddListener(handler, [counter] { ++*counter; });
    return o;
  };
  makeButton("BtnPlay", "OnPlayButtonPressed", {0, 300}, &plays);
  d.Run("frames 1");

  auto answer = d.Run("click OnPlayButtonPressed");
  ASSERT_TRUE(answer["ok"]) << answer.dump();
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(answer["hit"], "BtnPlay");
  // At 1080 x 1920 one canvas unit is one pixel: the centre is 300 above the middle.
  EXPECT_NEAR(answer["x"].get<double>(), 540, 0.01);
  EXPECT_NEAR(answer["y"].get<double>(), 660, 0.01);

  // A panel drawn on top takes the press, as it would take a finger.
  makeButton("Cover", "OnCover", {0, 300}, &covers);
  answer = d.Run("click OnPlayButtonPressed");
  EXPECT_TRUE(answer["ok"]);
  EXPECT_EQ(answer["hit"], "Cover");
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(covers, 1);

  EXPECT_FALSE(d.Run("click OnPlayButtonPressed 2")["ok"]);
  EXPECT_FALSE(d.Run("click NoSuchHandler")["ok"]);
}

TEST(ScenarioDriver, EveryCommandTheHelpListsIsOneTheDriverRuns) {
  // The help text is made from the command table: each usage it lists names a command that is
  // dispatched (a bad argument may be refused, but never as an unknown command).
  Driver d{Driver::Options{}};
  const json help = d.Run("help");
  ASSERT_TRUE(help["ok"].get<bool>());
  const std::string text = help["commands"].get<std::string>();
  std::vector<std::string> names;
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t bar = std::min(text.find(" | ", at), text.size());
    const std::string usage = text.substr(at, bar - at);
    names.push_back(usage.substr(0, usage.find(' ')));
    at = bar + 3;
  }
  for (const char* expected : {"start", "dump", "place", "discard", "key-up", "pref-clear", "help"})
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  for (const std::string& name : names) {
    if (name == "exit") continue;  // would end the script
    const json answer = d.Run(name + " ?");
    if (!answer["ok"].get<bool>()) {
      EXPECT_EQ(answer["error"].get<std::string>().find("unknown command"), std::string::npos) << name << ": " << answer;
    }
  }
  EXPECT_NE(d.Run("no-such-command")["error"].get<std::string>().find("unknown command"), std::string::npos);
}

TEST(ScenarioDriver, LocateAimsWherePressesThroughThePointerCommandsLand) {
  Driver d(Driver::Options{});
  ASSERT_TRUE(d.Run("start")["ok"]);
  ASSERT_TRUE(d.Run("play classic")["ok"]);
  ASSERT_TRUE(d.Run("frames 60")["ok"]);
  EXPECT_FALSE(d.Run("locate drop 5 5")["ok"]) << "nothing is held yet";
  EXPECT_FALSE(d.Run("locate slot 4")["ok"]);
  EXPECT_FALSE(d.Run("locate button NoSuchHandler")["ok"]);
  EXPECT_FALSE(d.Run("locate somewhere")["ok"]);

  json dump = d.Run("dump");
  const std::size_t cells = dump["tray"][0]["offsets"].size();
  ASSERT_GT(cells, 0u);
  auto pointer = [&](const std::string& verb, double x, double y) {
    ASSERT_TRUE(d.Run(verb + " " + std::to_string(x) + " " + std::to_string(y))["ok"]);
    ASSERT_TRUE(d.Run("frames 1")["ok"]);
  };
  // A press on the slot's point picks its piece; let go where `locate drop` says, it lands there.
  const json from = d.Run("locate slot 1");
  ASSERT_TRUE(from["ok"]) << from.dump();
  pointer("press", from["x"], from["y"]);
  const json to = d.Run("locate drop 5 5");
  ASSERT_TRUE(to["ok"]) << to.dump();
  for (int i = 1; i <= 8; ++i) {
    const double f = i / 8.0;
    pointer("move", from["x"].get<double>() + (to["x"].get<double>() - from["x"].get<double>()) * f,
            from["y"].get<double>() + (to["y"].get<double>() - from["y"].get<double>()) * f);
  }
  pointer("release", to["x"], to["y"]);
  ASSERT_TRUE(d.Run("frames 30")["ok"]);
  dump = d.Run("dump");
  std::size_t filled = 0;
  bool middleFilled = false;
  for (const auto& c : dump["board"]["cells"]) {
    if (!c["filled"].get<bool>()) continue;
    ++filled;
    if (c["row"] == 5 && c["col"] == 5) middleFilled = true;
  }
  EXPECT_EQ(filled, cells);
  EXPECT_TRUE(middleFilled) << "the probe's cell is one of the piece's";
  EXPECT_GT(dump["play"]["Score"].get<int>(), 0);

  // A button's point is the one `click` presses.
  const json where = d.Run("locate button OnMenuButtonPressed");
  ASSERT_TRUE(where["ok"]) << where.dump();
  const json clicked = d.Run("click OnMenuButtonPressed");
  EXPECT_EQ(where["x"], clicked["x"]);
  EXPECT_EQ(where["y"], clicked["y"]);
  EXPECT_EQ(where["hit"], clicked["hit"]);
}
