// Lines, clearing and scoring on the real play screens: what is found, in which order it is
// cleared, one cell every 0.025 s counted from the drop, with which sound, and what it scores;
// the score's count-up and the board save that follows the clear.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/NumberText.h"
#include "engine/data/XmlDocument.h"
#include "tests/game/gameplay/GameplayWorld.h"

namespace Zorvik::Plenthor::Testing {
namespace {

// Frames after the drop at which the k-th visited cell is cleared: every 0.025 s from the drop,
// each on the first frame at or after its time.
int VisitFrame(int k) { return (3 * k + 1) / 2; }

using Cells = std::set<std::pair<int, int>>;

class GameplayLines : public GameplayWorld {
protected:
  // Frames (after the drop) in which a blast sound played, over `frames` frames.
  std::vector<int> BlastFrames(double t0, int frames) {
    std::vector<int> out;
    for (int f = 0; f <= frames; ++f) {
      if (f > 0) Frames(1);
      for (const auto& s : device.TakeSounds())
        if (s.clip == "blast") out.push_back(static_cast<int>(std::llround((s.time - t0) * 60)));
    }
    return out;
  }

  // The filled cells a snapshot records.
  Cells FilledIn(const std::string& snapshot) const {
    Cells out;
    const auto doc = Engine::XmlDocument::Parse(snapshot);
    EXPECT_TRUE(doc.has_value());
    if (!doc) return out;
    for (const auto& e : doc->Root().Children("block")) {
      Engine::Color c{0, 0, 0, 1};
      const auto color = e.Child("color");
      EXPECT_TRUE(Engine::NumberText::ParseFloat(color.Attribute("r"), c.r));
      EXPECT_TRUE(Engine::NumberText::ParseFloat(color.Attribute("g"), c.g));
      EXPECT_TRUE(Engine::NumberText::ParseFloat(color.Attribute("b"), c.b));
      int r = 0, col = 0;
      EXPECT_TRUE(Engine::NumberText::ParseInt(e.Attribute("row"), r));
      EXPECT_TRUE(Engine::NumberText::ParseInt(e.Attribute("col"), col));
      if (!board->IsEmptyColor(c)) out.insert({r, col});
    }
    return out;
  }

  Cells FilledNow() const {
    Cells out;
    for (const BlockData& d : board->BlockList)
      if (d.isFilled) out.insert({d.rowId, d.columnId});
    return out;
  }

  // Row 4 and column 6 full but for their shared cell, which a single cell then fills.
  void PrepareCross() {
    for (int i = 0; i < 10; ++i) {
      if (i != 6) Fill(4, i);
      if (i != 4) Fill(i, 6);
    }
    PutPiece(1, "Single");
  }
};

TEST_F(GameplayLines, ARowAndAColumnAtOnceClearNineteenCellsInTwentyVisitsColumnFirst) {
  Open(GameMode::classic);
  PrepareCross();
  const double t0 = Drop(1, 4, 6);

  // The drop's frame: the place sound, the double-line sound, then the first cell's blast.
  const auto first = device.TakeSounds();
  ASSERT_GE(first.size(), 3u);
  EXPECT_EQ(first[0].clip, "place");
  EXPECT_EQ(first[1].clip, "double");
  EXPECT_EQ(first[2].clip, "blast");
  for (const auto& s : first) EXPECT_DOUBLE_EQ(s.time, t0);
  EXPECT_TRUE(play->IsClearRunning());
  EXPECT_EQ(play->Score, 10);

  // The column is cleared from the top down before the row, whose shared cell is visited again.
  Frames(VisitFrame(9));
  for (int r = 0; r < 10; ++r) EXPECT_FALSE(Filled(r, 6)) << r;
  for (int c = 0; c < 10; ++c) {
    if (c != 6) {
      EXPECT_TRUE(Filled(4, c)) << c;
    }
  }
  Frames(VisitFrame(10) - VisitFrame(9));
  EXPECT_FALSE(Filled(4, 0));
  EXPECT_TRUE(Filled(4, 1));

  // Twenty visits, one every 0.025 s: the line points come exactly 0.5 s after the drop.
  Frames(29 - VisitFrame(10));
  EXPECT_TRUE(play->IsClearRunning());
  EXPECT_EQ(play->Score, 10);
  EXPECT_EQ(play->TotalMoves, 0);
  Frames(1);
  EXPECT_FALSE(play->IsClearRunning());
  EXPECT_FALSE(play->IsPlacementRunning());
  EXPECT_EQ(play->Score, 310);
  EXPECT_EQ(play->TotalMoves, 1);
  EXPECT_TRUE(FilledNow().empty());
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(Cell(4, i)->GetSprite(), play->blockImage);
    EXPECT_EQ(Cell(i, 6)->GetColor(), play->blockColor);
  }
  EXPECT_TRUE(FilledIn(data->GameDoc.Serialize()).empty());

  // The shared cell's second visit showed the empty image: a clearing block without a burst.
  Frames(120);
  EXPECT_EQ(Recover::Count(pools->BlocksAnimePool.Get(), "cell_empty"), 1u);
  EXPECT_EQ(Recover::Count(pools->BlocksAnimePool.Get(), Look(0).Sprite), 18u);
  EXPECT_EQ(Recover::Count(pools->BlocksAnimePool.Get(), Look(1).Sprite), 1u);
  EXPECT_EQ(pools->ParticlePool->ChildCount(), 19u);
}

TEST_F(GameplayLines, EachClearedCellBlastsOnItsOwnFrameEveryQuarterTick) {
  Open(GameMode::classic);
  PrepareCross();
  const double t0 = Drop(1, 4, 6);
  std::vector<int> expected;
  for (int k = 0; k < 20; ++k) expected.push_back(VisitFrame(k));
  EXPECT_EQ(BlastFrames(t0, 40), expected);
}

struct LinesCase {
  const char* name;
  const char* piece;
  int row, column;
  std::function<bool(int, int)> prefilled;
  int lines;
  const char* sound;
  int visits;
  int points;  // placement and lines
};

void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }

class GameplayLineCounts : public GameplayLines, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(GameplayLineCounts, ScoreSoundAndDurationFollowTheNumberOfLines) {
  const LinesCase& lc = GetParam();
  Open(GameMode::classic);
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 10; ++c)
      if (lc.prefilled(r, c)) Fill(r, c);
  PutPiece(1, lc.piece);
  Drop(1, lc.row, lc.column);
  const std::vector<std::string> sounds = SoundNames();
  ASSERT_GE(sounds.size(), 2u);
  EXPECT_EQ(sounds[1], lc.sound);
  // visits · 0.025 s at 60 frames a second.
  const int frames = lc.visits * 3 / 2;
  Frames(frames - 1);
  EXPECT_TRUE(play->IsClearRunning());
  Frames(1);
  EXPECT_FALSE(play->IsClearRunning());
  EXPECT_EQ(play->Score, lc.points);
  EXPECT_TRUE(FilledNow().empty());
}

const LinesCase kLineCounts[] = {
    {"One", "Line3H", 0, 0, [](int r, int c) { return r == 0 && c >= 3; }, 1, "single", 10, 30 + 100},
    {"Four", "Square2", 0, 0, [](int r, int c) { return (r < 2) != (c < 2); }, 4, "multi", 40, 40 + 1000},
    {"Six", "Square3", 0, 0, [](int r, int c) { return (r < 3) != (c < 3); }, 6, "multi", 60, 90 + 2100},
};

INSTANTIATE_TEST_SUITE_P(Lines, GameplayLineCounts, ::testing::ValuesIn(kLineCounts),
                         [](const ::testing::TestParamInfo<LinesCase>& p) { return std::string(p.param.name); });

TEST_F(GameplayLines, APlacementThatCompletesNothingRefillsTheTrayInTheDropsFrame) {
  Open(GameMode::classic);
  Fill(5, 4);  // a neighbour, so a line is near but not full
  PutPiece(1, "Square2");
  Drop(1, 5, 5);
  EXPECT_FALSE(play->IsPlacementRunning());
  EXPECT_EQ(play->TotalMoves, 1);
  EXPECT_EQ(SoundNames(), std::vector<std::string>{"place"});
  EXPECT_EQ(FilledNow(), (Cells{{5, 4}, {5, 5}, {5, 6}, {6, 5}, {6, 6}}));
  for (int s = 1; s <= 3; ++s) EXPECT_NE(tray->PieceIn(s), nullptr) << s;
  EXPECT_EQ(play->Score, 40);
  EXPECT_EQ(play->txtScore->GetText(), "0");  // the count-up has just begun
}

TEST_F(GameplayLines, TheCountUpShowsTheOldScoreTenStepsAndTheNewOneThenRaisesTheBest) {
  Engine::Prefs::SetInt("bestscore_classic", 25);
  Open(GameMode::classic);
  EXPECT_EQ(play->txtBestScore->GetText(), "Best 25");
  PutPiece(1, "Square2");
  Drop(1, 5, 5);
  Engine::Object* label = play->txtScore->GetObject();
  EXPECT_EQ(Engine::Prefs::GetInt("lastscore_classic", -1), 40);  // stored at the change
  std::vector<std::string> shown{play->txtScore->GetText()};
  for (int f = 1; f <= 11; ++f) {
    EXPECT_EQ(label->LocalScale(), (Engine::Vec3{1.2f, 1.2f, 1.2f})) << f;
    EXPECT_EQ(play->BestScore, 25) << f;
    EXPECT_EQ(play->txtBestScore->GetText(), "Best 25") << f;
    Frames(1);
    shown.push_back(play->txtScore->GetText());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"0", "4", "8", "12", "16", "20", "24", "28", "32", "36", "40", "40"}));
  EXPECT_EQ(label->LocalScale(), Engine::Vec3::One());
  EXPECT_EQ(play->BestScore, 40);
  EXPECT_EQ(Engine::Prefs::GetInt("bestscore_classic", -1), 40);
  EXPECT_EQ(play->txtBestScore->GetText(), "Best 40");

  // A count-up that stays below the best leaves it alone; the latest score is stored all the same.
  Engine::Prefs::SetInt("bestscore_classic", 5000);
  play->BestScore = 5000;
  PutPiece(1, "Single");
  Drop(1, 8, 8);
  Frames(12);
  EXPECT_EQ(play->txtScore->GetText(), "50");
  EXPECT_EQ(Engine::Prefs::GetInt("lastscore_classic", -1), 50);
  EXPECT_EQ(Engine::Prefs::GetInt("bestscore_classic", -1), 5000);
  EXPECT_EQ(play->txtBestScore->GetText(), "Best 40");
}

TEST_F(GameplayLines, TheBoardSaveWaitsForTheClearSoSnapshotsHoldWholeBoards) {
  Open(GameMode::classic);
  Frames(30);  // past the tray's first-hand snapshot task
  const std::string initial = data->currentMoveData;
  ASSERT_FALSE(initial.empty());
  EXPECT_TRUE(data->lastMoveData.empty());
  PrepareCross();
  Drop(1, 4, 6);

  // 0.2 s into the clear, and up to its last cell: nothing saved, no undo offered yet.
  for (int f = 1; f < 30; ++f) {
    Frames(1);
    EXPECT_EQ(data->currentMoveData, initial) << f;
    EXPECT_TRUE(data->lastMoveData.empty()) << f;
    EXPECT_FALSE(play->btnUndo->GetObject()->ActiveSelf()) << f;
  }
  Frames(1);
  EXPECT_EQ(data->lastMoveData, initial);
  EXPECT_TRUE(FilledIn(data->currentMoveData).empty());
  const auto doc = Engine::XmlDocument::Parse(data->currentMoveData);
  ASSERT_TRUE(doc.has_value());
  EXPECT_EQ(doc->Root().Child("currentScore").Attribute("score"), "310");
  EXPECT_TRUE(play->btnUndo->GetObject()->ActiveSelf());
  const std::string afterClear = data->currentMoveData;

  // A placement without lines saves in its own frame; the snapshot before it is the whole board.
  PutPiece(1, "Single");
  Drop(1, 0, 0);
  EXPECT_EQ(data->lastMoveData, afterClear);
  EXPECT_EQ(FilledIn(data->currentMoveData), (Cells{{0, 0}}));

  // The undo button takes the move back to the whole board after the clear, then clicks.
  device.TakeSounds();
  play->btnUndo->Click();
  EXPECT_EQ(SoundNames(), std::vector<std::string>{"click"});
  EXPECT_FALSE(play->btnUndo->GetObject()->ActiveSelf());
  EXPECT_TRUE(FilledNow().empty());
  EXPECT_EQ(data->currentMoveData, afterClear);
}

TEST_F(GameplayLines, ClearingABombsCellDefusesItAndBombModeNeverOffersTheUndo) {
  Open(GameMode::bomb);
  for (int c = 0; c < 10; ++c)
    if (c != 6) Fill(4, c);
  // A live bomb on (4, 2), as the bomb rules leave one.
  Engine::Image* bombCell = Cell(4, 2);
  bombCell->SetSprite(play->dynamiteImage);
  bombCell->SetColor({1, 1, 1, 1});
  Engine::Object* label = Engine::Object::Instantiate(screen->Find("GamePlay-Content/txt-Bomb"), bombCell->GetObject());
  label->SetActive(true);
  play->bombPlacingDetails.push_back({Record(4, 2), 7});
  data->createBombElement(4, 2, 7);
  PutPiece(1, "Single");
  Drop(1, 4, 6);

  Frames(VisitFrame(2) - 1);  // (4, 2) is the third cell of the row
  EXPECT_EQ(play->bombPlacingDetails.size(), 1u);
  EXPECT_EQ(bombCell->GetObject()->ChildCount(), 1u);
  Frames(1);
  EXPECT_TRUE(play->bombPlacingDetails.empty());
  EXPECT_EQ(bombCell->GetObject()->ChildCount(), 0u);
  EXPECT_EQ(bombCell->GetSprite(), play->blockImage);
  EXPECT_EQ(bombCell->GetColor(), play->blockColor);
  EXPECT_FALSE(static_cast<bool>(data->GameDoc.Root().Child("bomb")));
  EXPECT_NE(play->sampleBlock->Parent()->FindChild(play->dynamiteImage), nullptr);  // its clearing block showed the bomb

  Frames(15);
  EXPECT_FALSE(play->IsPlacementRunning());
  EXPECT_FALSE(data->lastMoveData.empty());  // saved, but not offered
  EXPECT_FALSE(play->btnUndo->GetObject()->ActiveSelf());
}

TEST_F(GameplayLines, HexagonalBoardClearsASlantedLineThenARow) {
  Open(GameMode::hexa);
  // The slanted line r = c and row 4 cross at (4, 4).
  for (int i = 0; i < 9; ++i)
    if (i != 4) {
      Fill(i, i);
      Fill(4, i);
    }
  PutPiece(1, "Single");
  Drop(1, 4, 4);
  const std::vector<std::string> sounds = SoundNames();
  ASSERT_GE(sounds.size(), 2u);
  EXPECT_EQ(sounds[1], "double");

  // Nine slanted visits from the top, then the row from its left end.
  Frames(VisitFrame(8));
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(Filled(i, i)) << i;
  EXPECT_TRUE(Filled(4, 0));
  Frames(VisitFrame(9) - VisitFrame(8));
  EXPECT_FALSE(Filled(4, 0));
  EXPECT_TRUE(Filled(4, 1));
  // Eighteen visits: 0.45 s.
  Frames(27 - VisitFrame(9) - 1);
  EXPECT_TRUE(play->IsClearRunning());
  Frames(1);
  EXPECT_FALSE(play->IsClearRunning());
  EXPECT_EQ(play->Score, 10 + 300);
  EXPECT_TRUE(FilledNow().empty());
}

}  // namespace
}  // namespace Zorvik::Plenthor::Testing
