// The local analytics stand-in: its JSON lines, the file's cap, and the answers it posts to the
// main loop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/services/Analytics.h"
#include "engine/services/MainLoopQueue.h"

namespace {

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

TEST(LocalAnalytics, WritesOneEscapedJsonLinePerRecord) {
  Engine::AnalyticsRecord r;
  r.client = "secondary";
  r.event = "PrimaryAnalytics";
  r.parameter = "a \"quoted\"\nline\\";
  r.time = "2026-01-02T03:04:05Z";
  // hasValue was not set, so the value is written as null instead of 0; the quote, newline and
  // backslash in the parameter are escaped so the record stays on one line.
  EXPECT_EQ(Engine::LocalAnalytics::ToJsonLine(r),
            R"({"client":"secondary","event":"PrimaryAnalytics","parameter":"a \"quoted\"\nline\\","value":null,"time":"2026-01-02T03:04:05Z"})");
  r.client = "primary";
  r.parameter = "Time";
  r.value = 1;
  r.hasValue = true;
  EXPECT_NE(Engine::LocalAnalytics::ToJsonLine(r).find(R"("parameter":"Time","value":1,)"), std::string::npos);
}

TEST(LocalAnalytics, AFilePastItsCapKeepsItsNewerHalf) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // files.
  const auto dir = std::filesystem::temp_directory_path() / ("tessera-analytics-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "a.jsonl").string();
  std::filesystem::remove(path);
  // Lines of 9 bytes with their newline; a cap of 40 bytes holds four.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(Engine::LocalAnalytics::AppendCapped(path, "line-00" + std::to_string(i), 40));
  EXPECT_EQ(Lines(path).size(), 4u);
  // Four lines are 36 bytes and a fifth would make 45, over the cap of 40. The newer two stay, 18
  // bytes, and the new line brings the file to 27.
  ASSERT_TRUE(Engine::LocalAnalytics::AppendCapped(path, "line-004", 40));
  EXPECT_EQ(Lines(path), (std::vector<std::string>{"line-002", "line-003", "line-004"}));
  EXPECT_LE(std::filesystem::file_size(path), 40u);
  std::filesystem::remove_all(dir);
}

TEST(LocalAnalytics, FailsOnDemandAndKeepsWhatItTook) {
  Engine::LocalAnalytics& a = Engine::Analytics::Local();
  a.LogEvent("Start", "Plus", 1.0);
  a.SetPrimaryFails(true);
  // The refused event is not recorded. Event goes to the secondary client, which the primary's
  // failure setting leaves alone, so two records remain.
  EXPECT_THROW(a.LogEvent("Start", "Bomb", 1.0), Engine::AnalyticsError);
  a.Event("button", "ShareImg");
  const auto records = a.TakeRecords();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].parameter, "Plus");
  EXPECT_EQ(records[1].client, "secondary");
  // Taking the records also empties the store.
  EXPECT_TRUE(a.TakeRecords().empty());
}

TEST(MainLoopQueue, ACallThatThrowsIsLoggedAndTheOthersStillRun) {
  int ran = 0;
  // Posted first, so the next call runs only if the exception is caught inside RunDue.
  Engine::MainLoopQueue::Post(0, [] { throw std::runtime_error("broken answer"); });
  Engine::MainLoopQueue::Post(0, [&] { ++ran; });
  Engine::MainLoopQueue::Post(5, [&] { ran += 10; });  // not due yet
  Engine::MainLoopQueue::RunDue();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(Engine::MainLoopQueue::Pending(), 1u);
}

}  // namespace
