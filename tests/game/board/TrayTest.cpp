/*
 * Checks the tray of three pieces: which templates are drawn and how often, how slots refill after
 * a placement, and how a hand is resumed, reset, recorded and undone. Time is moved by frame
 * counts, since slides, the deal after a reset and the writing of the first hand into the snapshot
 * take a set time. After most actions the pieces in the slots are compared with the names in
 * GameDoc, which have to match. Names link a piece to its template: P7 is template 7.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/game/board/PlayScreenFixture.h"

namespace Zorvik::Plenthor::Testing {
namespace {

using Engine::LogLevel;

// "P12" gives 12. The name of an empty slot must not be passed, as substr(1) throws on an empty
// string.
int TemplateIndex(const std::string& pieceName) { return std::stoi(pieceName.substr(1)); }

std::vector<int> Sorted(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// --- which templates take part in the draw ---

struct PoolCase {
  const char* name;
  GameMode mode;
  int help;
  int taking;  // templates 0 .. taking-1 take part
};

void PrintTo(const PoolCase& k, std::ostream* os) { *os << k.name; }

class TrayPool : public PlayScreenFixture, public ::testing::WithParamInterface<PoolCase> {};

// With 25 templates in the list, the modes that take 19 have six to leave out. The pool is checked
// first, then the first hand and 300 more draws must show exactly templates 0 to taking-1. With 25
// equal weights a given template misses 300 draws with a chance of (24/25)^300, about 5 in a
// million, and the fixed seed makes a run repeatable.
TEST_P(TrayPool, OnlyTheTakenTemplatesAreEverDealt) {
  const PoolCase& k = GetParam();
  ScreenOptions o;
  o.mode = k.mode;
  o.weights = std::vector<int>(25, 1);
  Build(o);
  GameDataManager::isHelpRunning = k.help;  // after the saved-game owner woke, which clears it
  Frames(1);

  std::vector<int> expected;
  for (int i = 0; i < k.taking; ++i) expected.push_back(i);
  EXPECT_EQ(Sorted(trayManager->ProbabilityPool), expected);

  std::set<int> dealt;
  for (const auto& name : TrayNames()) dealt.insert(TemplateIndex(name));
  for (int i = 0; i < 300; ++i) {
    Place(3);
    dealt.insert(TemplateIndex(trayManager->PieceIn(3)->Name()));
  }
  EXPECT_EQ(static_cast<int>(dealt.size()), k.taking);
  EXPECT_LT(*dealt.rbegin(), k.taking);
}

INSTANTIATE_TEST_SUITE_P(Tray, TrayPool,
                         ::testing::Values(PoolCase{"Classic", GameMode::classic, 0, 19}, PoolCase{"Bomb", GameMode::bomb, 0, 19},
                                           PoolCase{"Timer", GameMode::timer, 0, 19}, PoolCase{"Plus", GameMode::plus, 0, 25},
                                           PoolCase{"Hexa", GameMode::hexa, 0, 25},
                                           // The tutorial's flag on a screen without the tutorial counts
                                           // for nothing: a left-over flag must not change the game.
                                           PoolCase{"TutorialFlagWithoutTheTutorial", GameMode::classic, 1, 19}),
                         [](const ::testing::TestParamInfo<PoolCase>& p) { return std::string(p.param.name); });

class TrayWeights : public PlayScreenFixture {};

// The pool holds a template's index once per unit of weight: weights 0, 1 and 3 give 1, 2, 2, 2,
// so template 0 cannot be drawn. Plus mode is used because it accepts a list of three, where
// classic asks for 19.
TEST_F(TrayWeights, DrawsFollowTheWeights) {
  ScreenOptions o;
  o.mode = GameMode::plus;
  o.weights = {0, 1, 3};
  Build(o);
  Frames(1);
  EXPECT_EQ(Sorted(trayManager->ProbabilityPool), (std::vector<int>{1, 2, 2, 2}));

  std::map<int, int> count;
  const int draws = 4000;
  for (int i = 0; i < draws; ++i) {
    Place(3);
    ++count[TemplateIndex(trayManager->PieceIn(3)->Name())];
    if (i % 100 == 99) Frames(1);
  }
  EXPECT_EQ(count[0], 0);
  ASSERT_GT(count[1], 0);
  // p = 3/4 for the heavier one: its share is within 0.03 (over 4 standard deviations) of it.
  const double share = static_cast<double>(count[2]) / draws;
  EXPECT_NEAR(share, 0.75, 0.03);
  const double ratio = static_cast<double>(count[2]) / count[1];
  // The pool's 3 to 1 gives an expected ratio of 3. The bounds 2.6 and 3.5 equal shares of about
  // 0.722 and 0.778, slightly inside the 0.03 allowed above.
  EXPECT_GT(ratio, 2.6);
  EXPECT_LT(ratio, 3.5);
}

// --- refilling after a placement ---

struct AnyUseCase {
  const char* name;
  // A slot number from 1 to 3, unlike the two fields below, which are indexes from 0.
  int placed;
  int slot1, slot2;  // which of the first hand's pieces (0 = A, 1 = B, 2 = C) end in slots 1 and 2
};

void PrintTo(const AnyUseCase& k, std::ostream* os) { *os << k.name; }

class TrayAnyUse : public PlayScreenFixture, public ::testing::WithParamInterface<AnyUseCase> {};

// With slot 1 placed, B and C move to slots 1 and 2 and a new piece enters slot 3. Pieces are
// compared by pointer, which proves they were moved and not dealt again under the same name.
TEST_P(TrayAnyUse, ClosesTheGapAndDealsIntoTheLastSlot) {
  const AnyUseCase& k = GetParam();
  Build();
  Frames(1);
  Engine::Object* hand[3] = {trayManager->PieceIn(1), trayManager->PieceIn(2), trayManager->PieceIn(3)};
  ASSERT_TRUE(hand[0] && hand[1] && hand[2]);
  // Taken before the placement: a move to another slot changes the piece's parent, and its
  // position on screen has to survive that.
  const Engine::Vec3 world1 = hand[k.slot1]->WorldPosition();
  const Engine::Vec3 world2 = hand[k.slot2]->WorldPosition();

  Place(k.placed);

  EXPECT_EQ(trayManager->PieceIn(1), hand[k.slot1]);
  EXPECT_EQ(trayManager->PieceIn(2), hand[k.slot2]);
  Engine::Object* dealt = trayManager->PieceIn(3);
  ASSERT_NE(dealt, nullptr);
  EXPECT_TRUE(dealt->ActiveSelf());
  // Moved pieces keep their place on screen and then slide home; the new one slides in from x = 50.
  EXPECT_NEAR(trayManager->PieceIn(1)->WorldPosition().x, world1.x, 1e-3);
  EXPECT_NEAR(trayManager->PieceIn(2)->WorldPosition().x, world2.x, 1e-3);
  EXPECT_FLOAT_EQ(dealt->LocalPosition().x, 50);
  EXPECT_EQ(RecordedNames(data->GameDoc), TrayNames());
  EXPECT_EQ(RecordedNames(data->GameDoc)[0], hand[k.slot1]->Name());

  // 31 frames are just over half a second, by when the slides have to be at rest, with x near 0.
  Frames(31);
  for (int s = 1; s <= 3; ++s) {
    Engine::Object* piece = trayManager->PieceIn(s);
    EXPECT_NEAR(piece->LocalPosition().x, 0, 0.5) << "slot " << s;
    EXPECT_FLOAT_EQ(piece->LocalPosition().y, -60);
    EXPECT_EQ(piece->LocalScale(), Engine::Vec3(0.6f, 0.6f, 1));
  }
}

INSTANTIATE_TEST_SUITE_P(Tray, TrayAnyUse, ::testing::Values(AnyUseCase{"FirstPlaced", 1, 1, 2}, AnyUseCase{"SecondPlaced", 2, 0, 2},
                                                              AnyUseCase{"ThirdPlaced", 3, 0, 1}),
                         [](const ::testing::TestParamInfo<AnyUseCase>& p) { return std::string(p.param.name); });

class TrayAllEmpty : public PlayScreenFixture {};

// Under AddNewOnAllEmpty a used slot stays empty and the others keep their places. The third
// placement leaves the tray empty and deals three pieces within the call, with no frame in
// between, and the document follows at each step.
TEST_F(TrayAllEmpty, DealsOnlyWhenAllThreeAreUsed) {
  ScreenOptions o;
  o.policy = UpcomingBlockFillMode::AddNewOnAllEmpty;
  Build(o);
  Frames(1);
  const std::vector<std::string> hand = TrayNames();

  Place(1);
  EXPECT_EQ(TrayNames(), (std::vector<std::string>{"", hand[1], hand[2]}));
  EXPECT_EQ(RecordedNames(data->GameDoc), TrayNames());
  Place(2);
  EXPECT_EQ(TrayNames(), (std::vector<std::string>{"", "", hand[2]}));
  EXPECT_EQ(RecordedNames(data->GameDoc), TrayNames());
  Place(3);
  const std::vector<std::string> next = TrayNames();
  for (const auto& name : next) EXPECT_FALSE(name.empty());
  EXPECT_EQ(RecordedNames(data->GameDoc), next);
}

// --- a resumed hand ---

class TrayResume : public PlayScreenFixture {};

// Slot 2 has no name in the saved hand, and a resume keeps it empty instead of filling it.
// "P2(Clone)" comes back as P2, so the clone mark does not stop the template from being found.
TEST_F(TrayResume, HandWithOneEmptyNameStaysAsSaved) {
  Build();
  auto doc = SavedDoc("");
  doc.Root().Child("suggestedObject1").SetAttribute("objectName", "P1");
  doc.Root().Child("suggestedObject3").SetAttribute("objectName", "P2(Clone)");
  data->GameDoc = doc;
  GameDataManager::PlayFromLastStatus = true;

  Frames(1);
  EXPECT_EQ(TrayNames(), (std::vector<std::string>{"P1", "", "P2"}));
  // The tray starts 40 to the right of its rest position of 10 and slides back; the 120 frames
  // below are two seconds.
  EXPECT_FLOAT_EQ(tray->LocalPosition().x, 50);
  Frames(120);
  EXPECT_EQ(TrayNames(), (std::vector<std::string>{"P1", "", "P2"}));
  EXPECT_NEAR(tray->LocalPosition().x, 10, 0.1);
}

// --- starting over ---

class TrayReset : public PlayScreenFixture {};

// Sets up a game in progress by hand, then splits the checks by time. Score, moves, bombs, trash,
// timer bar, cells, records and the stored game have to be cleared when ResetGame returns, while
// the new hand comes on the 30th frame, as 30/60 is half a second.
TEST_F(TrayReset, EmptiesEverythingThenDealsHalfASecondLater) {
  ScreenOptions o;
  o.mode = GameMode::timer;
  Build(o);
  Frames(1);
  Engine::Handle<Engine::Object> oldPiece = trayManager->PieceIn(2);
  Engine::Object* counter = Engine::Object::Create("txt-Bomb(Clone)", Cell(0, 0)->GetObject());
  Engine::Handle<Engine::Object> counterHandle = counter;
  Cell(0, 0)->SetSprite("dynamite");
  play->bombPlacingDetails.push_back({BlockData{0, 0, 0, true, Cell(0, 0)}, 3});
  play->Score = 500;
  play->TotalMoves = 7;
  play->txtScore->SetText("500");
  trash->trashNum = 5;
  play->Timer->SetSizeDelta({120, 40});
  Engine::Prefs::SetString("GameData", "saved");

  trayManager->ResetGame();

  EXPECT_EQ(TrayNames(), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(RecordedNames(data->GameDoc), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(data->GameDoc.Root().Children("block").size(), 6u);
  EXPECT_EQ(data->GameDoc.Root().Child("currentScore").Attribute("score"), "0");
  EXPECT_EQ(Sorted(trayManager->ProbabilityPool).size(), 19u);
  EXPECT_EQ(play->Score, 0);
  EXPECT_EQ(play->txtScore->GetText(), "0");
  EXPECT_EQ(play->TotalMoves, 0);
  EXPECT_EQ(trash->trashNum, 0);
  EXPECT_TRUE(play->bombPlacingDetails.empty());
  EXPECT_EQ(Cell(0, 0)->GetSprite(), "cell-empty");
  EXPECT_EQ(Cell(0, 0)->GetObject()->ChildCount(), 0u);
  EXPECT_EQ(play->Timer->SizeDelta(), Engine::Vec2(GamePlay::kTimerBarWidth, 40));
  EXPECT_FALSE(Engine::Prefs::HasKey("GameData"));

  Frames(29);
  // A handle turns false once its object is destroyed. This is checked after frames have run, so
  // the destruction need not happen inside ResetGame.
  EXPECT_FALSE(oldPiece);
  EXPECT_FALSE(counterHandle);
  EXPECT_EQ(TrayNames(), (std::vector<std::string>{"", "", ""}));
  Frames(1);
  const std::vector<std::string> hand = TrayNames();
  for (const auto& name : hand) EXPECT_FALSE(name.empty());
  EXPECT_EQ(RecordedNames(data->GameDoc), hand);
}

// --- template data the tray refuses ---

struct RefuseCase {
  const char* name;
  GameMode mode;
  std::vector<int> weights;
  std::function<void(std::vector<Engine::Object*>&)> edit;
  const char* why;  // a fragment of the error line; null when the data is sound
};

void PrintTo(const RefuseCase& k, std::ostream* os) { *os << k.name; }

class TrayValidate : public PlayScreenFixture, public ::testing::WithParamInterface<RefuseCase> {};

// Broken data must log the reason and leave the pool and the slots empty. The refusal lasts:
// neither a placement nor a reset may deal afterwards.
TEST_P(TrayValidate, RefusesBrokenTemplateDataAndDealsNothing) {
  const RefuseCase& k = GetParam();
  ScreenOptions o;
  o.mode = k.mode;
  o.weights = k.weights;
  o.editTemplates = k.edit;
  Build(o);
  Frames(1);

  if (!k.why) {
    EXPECT_FALSE(Engine::Log::Contains("BlockTrayManager", LogLevel::Error));
    for (const auto& name : TrayNames()) EXPECT_FALSE(name.empty());
    return;
  }
  EXPECT_TRUE(Engine::Log::Contains("BlockTrayManager on GamePlay", LogLevel::Error));
  EXPECT_TRUE(Engine::Log::Contains(k.why, LogLevel::Error)) << k.why;
  EXPECT_TRUE(trayManager->ProbabilityPool.empty());
  EXPECT_EQ(TrayNames(), (std::vector<std::string>{"", "", ""}));
  trayManager->OnPlacingBlock();
  trayManager->ResetGame();
  // More than the 30 frames after which a reset deals, so a late deal would be caught.
  Frames(40);
  EXPECT_EQ(TrayNames(), (std::vector<std::string>{"", "", ""}));
}

INSTANTIATE_TEST_SUITE_P(
    Tray, TrayValidate,
    ::testing::Values(
        RefuseCase{"Sound", GameMode::plus, {1, 1, 1}, nullptr, nullptr},
        RefuseCase{"TooFewForClassic", GameMode::classic, std::vector<int>(10, 1), nullptr, "only 10 piece templates, 19 are needed"},
        RefuseCase{"AllWeightsZero", GameMode::plus, {0, 0, 0}, nullptr, "weight 0"},
        RefuseCase{"WeightOnlyOutsideTheTaken", GameMode::classic,
                   [] {
                     // Indexes 0 to 18 weigh 0, and resize adds six entries of weight 1. Classic
                     // draws from the first 19, so their sum is 0 although the list has weights.
                     std::vector<int> w(19, 0);
                     w.resize(25, 1);
                     return w;
                   }(),
                   nullptr, "weight 0"},
        RefuseCase{"NegativeWeight", GameMode::plus, {1, -1, 1}, nullptr, "P1 has a negative weight"},
        RefuseCase{"DuplicateName", GameMode::plus, {1, 1, 1}, [](std::vector<Engine::Object*>& list) { list[2]->SetName("P0"); },
                   "P0 is used twice"},
        RefuseCase{"NoBlockComponent", GameMode::plus, {1, 1, 1},
                   [](std::vector<Engine::Object*>& list) { Engine::Object::DestroyImmediate(list[1]->GetComponent<Block>()); },
                   "P1 has no Block component"},
        RefuseCase{"NoBlocksContainer", GameMode::plus, {1, 1, 1}, [](std::vector<Engine::Object*>& list) { list[1]->Child(0)->SetName("cells"); },
                   "P1 has no blocksContainer"}),
    [](const ::testing::TestParamInfo<RefuseCase>& p) { return std::string(p.param.name); });

// --- the snapshots ---

class TraySnapshot : public PlayScreenFixture {};

// Frame 1 starts the screen and takes the first snapshot with no names in it. The hand is written
// in one second later: still absent at frame 60, present at frame 61. The six block elements stay,
// so the names are added to the snapshot and do not replace it.
TEST_F(TraySnapshot, FirstHandIsWrittenIntoTheCurrentSnapshotOneSecondIn) {
  Build();
  Frames(1);
  auto before = Engine::XmlDocument::Parse(data->currentMoveData);
  ASSERT_TRUE(before.has_value());
  EXPECT_EQ(RecordedNames(*before), (std::vector<std::string>{"", "", ""}));
  Frames(59);
  EXPECT_EQ(RecordedNames(*Engine::XmlDocument::Parse(data->currentMoveData)), (std::vector<std::string>{"", "", ""}));
  Frames(1);
  auto after = Engine::XmlDocument::Parse(data->currentMoveData);
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(RecordedNames(*after), TrayNames());
  EXPECT_EQ(after->Root().Children("block").size(), 6u);
}

TEST_F(TraySnapshot, UnreadableCurrentSnapshotIsLeftAlone) {
  Build();
  Frames(1);
  // An unclosed tag, so parsing fails. The write due 60 frames from here has to log that and keep
  // the text as it is.
  data->currentMoveData = "<resources";
  Frames(61);
  EXPECT_EQ(data->currentMoveData, "<resources");
  EXPECT_TRUE(Engine::Log::Contains("current snapshot cannot be read", LogLevel::Error));
}

// The pieces come from lastMoveData, not from GameDoc. P99 is no template among the 19, so slot 3
// stays empty; with two known pieces in the snapshot, that is no reason to deal a new hand.
TEST_F(TraySnapshot, UndoRebuildsTheTrayFromTheLastSnapshot) {
  Build();
  Frames(1);
  std::vector<Engine::Handle<Engine::Object>> old = {trayManager->PieceIn(1), trayManager->PieceIn(2), trayManager->PieceIn(3)};
  auto snapshot = SavedDoc("");
  snapshot.Root().Child("suggestedObject1").SetAttribute("objectName", "P3");
  snapshot.Root().Child("suggestedObject2").SetAttribute("objectName", "P4(Clone)");
  snapshot.Root().Child("suggestedObject3").SetAttribute("objectName", "P99");
  data->lastMoveData = snapshot.Serialize();
  Frames(5);  // halfway through the first slide

  trayManager->SpawnSuggetedBlocks();
  EXPECT_EQ(TrayNames(), (std::vector<std::string>{"P3", "P4", ""}));

  Frames(40);
  for (const auto& h : old) EXPECT_FALSE(h);
  EXPECT_EQ(TrayNames(), (std::vector<std::string>{"P3", "P4", ""}));
  EXPECT_NEAR(tray->LocalPosition().x, 10, 0.1);  // back at rest, not where the interrupted slide was
}

// Covers two ways an undo can yield no piece: text that does not parse, and a document whose names
// match no template. Either has to end in a full new hand, with the error logged.
TEST_F(TraySnapshot, AnUnreadableSnapshotOrOneNamingNoKnownPieceDealsANewHand) {
  // An empty tray would never refill: no undo, no game over, nothing to play.
  Build();
  Frames(1);
  data->lastMoveData = "not a document";
  trayManager->SpawnSuggetedBlocks();
  for (const std::string& name : TrayNames()) EXPECT_NE(name, "");
  EXPECT_TRUE(Engine::Log::Contains("undo snapshot cannot be read", LogLevel::Error));

  auto snapshot = SavedDoc("");
  snapshot.Root().Child("suggestedObject1").SetAttribute("objectName", "Nothing");
  snapshot.Root().Child("suggestedObject2").SetAttribute("objectName", "Gone(Clone)");
  data->lastMoveData = snapshot.Serialize();
  Engine::Log::Clear();
  trayManager->SpawnSuggetedBlocks();
  for (const std::string& name : TrayNames()) EXPECT_NE(name, "");
  EXPECT_TRUE(Engine::Log::Contains("names piece \"Nothing\" in slot 1", LogLevel::Error));
  EXPECT_TRUE(Engine::Log::Contains("names piece \"Gone(Clone)\" in slot 2", LogLevel::Error));
  // The new hand is what the document records.
  EXPECT_EQ(data->GetFixed("suggestedObject1", "objectName"), TrayNames()[0]);
}

// Marks pile up when a copy is itself copied, so removal goes on until none is left; a name
// without one, or an empty name, comes back unchanged.
TEST(TrayStripClone, RemovesEveryCloneMark) {
  EXPECT_EQ(BlockTrayManager::StripClone("L3(Clone)"), "L3");
  EXPECT_EQ(BlockTrayManager::StripClone("L3(Clone)(Clone)"), "L3");
  EXPECT_EQ(BlockTrayManager::StripClone("L3"), "L3");
  EXPECT_EQ(BlockTrayManager::StripClone(""), "");
}

}  // namespace
}  // namespace Zorvik::Plenthor::Testing
