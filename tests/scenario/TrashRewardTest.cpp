// The full trash and its rewarded video through the driver: the video icon once a video has
// loaded, the card played to its end (the trash emptied in the game and in its document, the
// reward reported and counted) or skipped (nothing earned), a reward whose play screen has gone,
// no fill, and stored trash counts that two discards could not have made.
#include <gtest/gtest.h>

#include <string>

#include "app/driver/Driver.h"
#include "engine/core/Object.h"
#include "engine/data/Prefs.h"
#include "game/gameplay/GamePlay.h"
#include "tests/support/DriverSteps.h"

using nlohmann::json;
using Tessera::Driver;
using Tessera::Testing::Holds;
using Tessera::Testing::Ok;

namespace {

bool LogHas(const json& dump, const std::string& text) {
  for (const auto& l : dump["log"])
    if (l["text"] == text) return true;
  return false;
}

std::string StoredTrash(const json& dump) {
  const std::string doc = dump["document"].get<std::string>();
  const std::string tag = "<trashNum trashNum=\"";
  const std::size_t at = doc.find(tag);
  if (at == std::string::npos) return "?";
  return doc.substr(at + tag.size(), doc.find('"', at + tag.size()) - at - tag.size());
}

class TrashReward : public ::testing::Test {
protected:
  void SetUp() override { Ok(d, "pref-set Classic_playedBefore int 1"); }

  // A classic game in the timer's stead would do as well; the pause shows in every mode.
  json StartWithFullTrash() {
    Ok(d, "start");
    Ok(d, "wait 0.5");
    Ok(d, "play classic");
    Ok(d, "wait 1.5");
    for (const char* slot : {"discard 1", "discard 2"}) {
      Ok(d, slot);
      Ok(d, "wait 1");
    }
    const json dump = Ok(d, "dump");
    EXPECT_EQ(dump["trash"], 10);
    return dump;
  }
  Driver d{Driver::Options{}};
};

TEST_F(TrashReward, ARewardedCardPlayedToItsEndEmptiesTheTrashAndCountsTheReward) {
  const json full = StartWithFullTrash();
  EXPECT_EQ(full["videoIcon"], true);
  EXPECT_TRUE(full["ads"]["rewarded"]["loaded"].get<bool>());

  Ok(d, "click TrashClear");
  json dump = Ok(d, "dump");
  ASSERT_FALSE(dump["ads"]["rewarded"]["card"].is_null()) << dump["ads"].dump();
  EXPECT_TRUE(Holds(dump, "adCard"));
  // The card takes every press: the undo and the tray are out of reach under it.
  EXPECT_FALSE(d.Run("click OnUndoButtonPressed")["ok"].get<bool>());

  Ok(d, "wait 4.9");
  dump = Ok(d, "dump");
  EXPECT_EQ(dump["trash"], 10);  // not yet at its end
  // Skipping earns nothing: a quiet Skip until the reward is earned, then the leading Close.
  EXPECT_FALSE(dump["ads"]["rewarded"]["card"]["leading"].get<bool>());
  EXPECT_TRUE(dump["analytics"]["primary"].empty());

  Ok(d, "wait 0.2");
  dump = Ok(d, "dump");
  EXPECT_EQ(dump["trash"], 0);
  EXPECT_EQ(StoredTrash(dump), "0");
  EXPECT_EQ(dump["videoIcon"], false);
  ASSERT_EQ(dump["analytics"]["primary"].size(), 1u);
  EXPECT_EQ(dump["analytics"]["primary"][0]["event"], "RAdsShow0");
  EXPECT_EQ(dump["prefs"]["RAdsShowTimes"], 1);
  EXPECT_TRUE(LogHas(dump, "========HandleRewardBasedVideoRewarded========"));
  EXPECT_TRUE(dump["ads"]["rewarded"]["card"]["leading"].get<bool>());

  Ok(d, "click OnCloseAdPressed");
  Ok(d, "frames 2");
  dump = Ok(d, "dump");
  EXPECT_TRUE(dump["ads"]["rewarded"]["card"].is_null());
  EXPECT_FALSE(Holds(dump, "adCard"));
  EXPECT_TRUE(LogHas(dump, "HandleRewardedAdClosed event received"));
  EXPECT_EQ(dump["screens"].back()["name"], "GamePlay");
}

TEST_F(TrashReward, ASkippedCardEarnsNothing) {
  StartWithFullTrash();
  Ok(d, "click TrashClear");
  Ok(d, "wait 2");
  Ok(d, "click OnCloseAdPressed");
  Ok(d, "wait 6");
  const json dump = Ok(d, "dump");
  EXPECT_EQ(dump["trash"], 10);
  EXPECT_EQ(StoredTrash(dump), "10");
  EXPECT_TRUE(dump["analytics"]["primary"].empty());
  EXPECT_FALSE(dump["prefs"].contains("RAdsShowTimes"));
  EXPECT_FALSE(Holds(dump, "adCard"));
  // The next video has loaded meanwhile and is offered again.
  EXPECT_EQ(dump["videoIcon"], true);
}

TEST_F(TrashReward, ARewardWhoseTrashHasGoneStillCounts) {
  StartWithFullTrash();
  Ok(d, "click TrashClear");
  Ok(d, "wait 1");
  // The play screen goes while the video plays.
  Engine::Object::Destroy(Zorvik::Plenthor::GamePlay::instance.Get()->GetObject());
  Ok(d, "wait 5");
  const json dump = Ok(d, "dump");
  EXPECT_TRUE(dump["trash"].is_null());
  EXPECT_EQ(dump["prefs"]["RAdsShowTimes"], 1);
  EXPECT_TRUE(LogHas(dump, "RAD: no trash to empty; the reward is counted"));
}

TEST_F(TrashReward, WithNoFillTheFullTrashOffersNothing) {
  Ok(d, "ads fill off");
  const json full = StartWithFullTrash();
  EXPECT_EQ(full["videoIcon"], false);
  Ok(d, "click TrashClear");
  const json dump = Ok(d, "dump");
  EXPECT_TRUE(dump["ads"]["rewarded"]["card"].is_null());
  EXPECT_EQ(dump["trash"], 10);
  EXPECT_TRUE(LogHas(dump, "Reward based video ad is not ready yet"));
}

TEST_F(TrashReward, AResumedTrashCountIsKeptWithinTheMeter) {
  const struct {
    const char* stored;
    json trash;  // null: the stored game is not resumed
    bool offersVideo;
  } cases[] = {{"5", 5, false}, {"7", 7, false}, {"-5", 0, false}, {"12", 10, true}, {"x", nullptr, false}};
  StartWithFullTrash();
  // Only a game that has scored comes back.
  ASSERT_TRUE(Ok(d, "place 3 4 4")["accepted"].get<bool>());
  Ok(d, "wait 1");
  Ok(d, "quit");
  const std::string stored = Ok(d, "pref-get GameData")["value"].get<std::string>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    std::string edited = stored;
    const std::string tag = "trashNum trashNum=\"10\"";
    edited.replace(edited.find(tag), tag.size(), std::string("trashNum trashNum=\"") + c.stored + "\"");
    Ok(d, "pref-get GameData");  // opens the store between runs
    Engine::Prefs::SetString("GameData", edited);
    Engine::Prefs::Flush();
    Ok(d, "start");
    Ok(d, "wait 1.5");
    const json dump = Ok(d, "dump");
    if (c.trash.is_null()) {
      EXPECT_EQ(dump["screens"].back()["name"], "MainScreen");
    } else {
      ASSERT_EQ(dump["screens"].back()["name"], "GamePlay") << dump["log"].dump();
      EXPECT_EQ(dump["trash"], c.trash);
      EXPECT_EQ(dump["videoIcon"], c.offersVideo);
    }
    Ok(d, "kill");
  }
}

}  // namespace
