// The move on the real square play screen, through the real pointer path: pick-up, the hint while
// dragging, the drop on the board, on the trash and elsewhere, and input held back while a
// placement runs.
#include <gtest/gtest.h>

#include "engine/flow/Tween.h"

#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Slider.h"
#include "game/presentation/ColorEquality.h"
#include "tests/game/gameplay/GameplayWorld.h"

namespace Zorvik::Plenthor::Testing {
namespace {

using CellList = std::vector<std::pair<int, int>>;

class GameplayMove : public GameplayWorld {
protected:
  // Free cells not in the empty colour: the ones the hint tints.
  int TintedCount() const {
    int n = 0;
    for (const BlockData& d : board->BlockList) n += d.isFilled || ColorsEqual(d.block->GetColor(), play->blockColor) ? 0 : 1;
    return n;
  }
  Engine::Vec3 Above(int r, int c, float dy) const {
    const Engine::Vec3 p = Cell(r, c)->GetObject()->WorldPosition();
    return {p.x, p.y + dy, p.z};
  }
};

TEST_F(GameplayMove, APressOnASlotPicksItsPieceUpAboveThePointer) {
  Open(GameMode::classic);
  Engine::Object* piece = PutPiece(2, "Line3H");
  const float depth = piece->WorldPosition().z;
  Press(2);
  EXPECT_TRUE(play->BlockSelected());
  EXPECT_EQ(play->SelectedObject(), piece);
  EXPECT_EQ(piece->LocalScale(), (Engine::Vec3{0.9f, 0.9f, 0.9f}));
  EXPECT_EQ(piece->FindChild("blocksContainer")->LocalScale(), Engine::Vec3::One());
  // The press was at the slot's centre: the piece's origin rides one to two cells above it, so
  // the finger hides neither the piece nor its hint; its depth is kept.
  const Engine::Vec3 pressed = tray->Slot(2)->WorldPosition();
  const float cellPitch = Cell(0, 0)->GetObject()->WorldPosition().y - Cell(1, 0)->GetObject()->WorldPosition().y;
  ASSERT_GT(cellPitch, 0);
  EXPECT_NEAR(piece->WorldPosition().x, pressed.x, 1e-4f);
  EXPECT_GT(piece->WorldPosition().y - pressed.y, cellPitch);
  EXPECT_LT(piece->WorldPosition().y - pressed.y, 2 * cellPitch);
  EXPECT_FLOAT_EQ(piece->WorldPosition().z, depth);
}

TEST_F(GameplayMove, TheHintShowsOnlyWhereEveryCellIsFreeAndIsNotRecomputedOnTheSameCell) {
  Open(GameMode::classic);
  PutPiece(1, "Line3H");
  Press(1);
  const Block* block = play->SelectedObject()->GetComponent<Block>();

  // Hanging over the right edge: no hint at all, though the cell was looked at.
  DragProbeToCell(0, 8);
  EXPECT_EQ(play->LastCheckedBlock(), Cell(0, 8)->GetObject());
  EXPECT_TRUE(play->HintCells().empty());
  EXPECT_EQ(TintedCount(), 0);

  // Fits: the three cells in the piece's colour at half alpha.
  DragProbeToCell(0, 7);
  EXPECT_EQ(play->HintCells(), (CellList{{0, 7}, {0, 8}, {0, 9}}));
  Engine::Color expected = block->ObjectDetails.blockColor;
  expected.a = 0.5f;
  for (int c = 7; c < 10; ++c) EXPECT_TRUE(ColorsEqual(Cell(0, c)->GetColor(), expected)) << c;
  EXPECT_EQ(TintedCount(), 3);

  // A cell under the hint fills meanwhile: moving within the same cell changes nothing.
  Record(0, 8).isFilled = true;
  DragProbeTo(Above(0, 7, 0.2f), 2);
  EXPECT_EQ(play->HintCells(), (CellList{{0, 7}, {0, 8}, {0, 9}}));
  // Another cell and back: computed again, and the filled cell now refuses it.
  DragProbeToCell(1, 7);
  EXPECT_EQ(play->HintCells(), (CellList{{1, 7}, {1, 8}, {1, 9}}));
  DragProbeToCell(0, 7);
  EXPECT_TRUE(play->HintCells().empty());
  EXPECT_EQ(TintedCount(), 0);

  // Off the board the hint goes, but the last cell looked at stays: back on it, nothing is computed.
  DragProbeToCell(3, 3);
  EXPECT_EQ(play->HintCells().size(), 3u);
  DragProbeTo(Above(0, 3, 3.0f), 1);
  EXPECT_TRUE(play->HintCells().empty());
  EXPECT_EQ(TintedCount(), 0);
  EXPECT_EQ(play->LastCheckedBlock(), Cell(3, 3)->GetObject());
  DragProbeToCell(3, 3, 1);
  EXPECT_TRUE(play->HintCells().empty());

  // A filled anchor shows nothing either.
  Fill(5, 5);
  DragProbeToCell(5, 5);
  EXPECT_TRUE(play->HintCells().empty());
}

struct ReturnCase {
  const char* name;
  const char* piece;
  int row, column;
  float above;  // world units above the cell's centre
  bool fillTarget;
};

void PrintTo(const ReturnCase& c, std::ostream* os) { *os << c.name; }

class GameplayReturn : public GameplayMove, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(GameplayReturn, APieceReleasedWhereItCannotGoReturnsToItsSlotStillSelected) {
  const ReturnCase& rc = GetParam();
  Open(GameMode::classic);
  Engine::Object* piece = PutPiece(1, rc.piece);
  if (rc.fillTarget) Fill(rc.row, rc.column);
  const std::string document = data->GameDoc.Serialize();
  Press(1);
  DragProbeTo(Above(rc.row, rc.column, rc.above));
  Release();
  EXPECT_EQ(piece->Parent(), tray->Slot(1));
  EXPECT_EQ(piece->LocalScale(), (Engine::Vec3{0.6f, 0.6f, 1}));
  EXPECT_EQ(piece->FindChild("blocksContainer")->LocalScale(), piece->GetComponent<Block>()->OrigionalScale);
  EXPECT_EQ(piece->AnchoredPosition(), (Engine::Vec2{0, -60}));
  EXPECT_TRUE(play->BlockSelected());
  EXPECT_EQ(play->SelectedObject(), piece);
  EXPECT_EQ(play->Score, 0);
  EXPECT_EQ(play->TotalMoves, 0);
  EXPECT_EQ(data->GameDoc.Serialize(), document);
  EXPECT_TRUE(SoundNames().empty());
  EXPECT_EQ(TintedCount(), 0);

  // Still selected: a drag that starts anywhere moves it again.
  Queue(Engine::PointerAction::Down, ScreenOfCell(7, 7));
  Frames(1);
  DragProbeToCell(8, 2);
  const Engine::Vec3 probe = piece->GetComponent<Block>()->ObjectDetails.ColliderObject->WorldPosition();
  EXPECT_NEAR(probe.x, Cell(8, 2)->GetObject()->WorldPosition().x, 1e-3f);
  EXPECT_NEAR(probe.y, Cell(8, 2)->GetObject()->WorldPosition().y, 1e-3f);
}

const ReturnCase kReturns[] = {
    {"OverAFilledCell", "Square2", 3, 3, 0, true},
    {"HangingOverTheEdge", "Line3H", 0, 8, 0, false},
    {"FarAboveTheBoard", "Single", 0, 5, 3.0f, false},
};

INSTANTIATE_TEST_SUITE_P(Drops, GameplayReturn, ::testing::ValuesIn(kReturns),
                         [](const ::testing::TestParamInfo<ReturnCase>& p) { return std::string(p.param.name); });

TEST_F(GameplayMove, ReleasedJustAboveTheBoardThePieceLandsOnTheFirstCellBelow) {
  Open(GameMode::classic);
  PutPiece(1, "Single");
  Press(1);
  DragProbeTo(Above(0, 5, 0.6f));  // clear of every cell's box, within the drop's one unit
  Release();
  EXPECT_TRUE(Filled(0, 5));
  EXPECT_EQ(play->TotalMoves, 1);
  EXPECT_FALSE(play->BlockSelected());
  EXPECT_EQ(play->SelectedObject(), nullptr);
}

TEST_F(GameplayMove, TheTrashTakesTwoPiecesWithItsBurstAtTheTrashThenRefuses) {
  Open(GameMode::classic);
  Engine::Object* trashButton = screen->Find("TrashBtn");
  ASSERT_NE(trashButton, nullptr);
  const ExtraManager* trash = ExtraManager::instance.Get();
  ASSERT_NE(trash, nullptr);

  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    Engine::Object* piece = PutPiece(1, "Square2", 3);
    Press(1);
    DragProbeTo(trashButton->WorldPosition());
    Release();
    EXPECT_EQ(trash->trashNum, 5 * n);
    EXPECT_FALSE(play->BlockSelected());
    EXPECT_EQ(play->SelectedObject(), nullptr);
    EXPECT_NE(piece->Parent(), tray->Slot(1));  // pooled (or dealt again into another slot)
    for (int s = 1; s <= 3; ++s) EXPECT_NE(tray->PieceIn(s), nullptr) << s;
    EXPECT_EQ(SoundNames(), std::vector<std::string>{"place"});
    const Engine::Object* burst = ParticleManager::Instance->LastBurst();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->Name(), "Burst_PURPLE_dark");
    EXPECT_TRUE(burst->ActiveSelf());
    const Engine::Vec3 at = trash->trash->GetObject()->WorldPosition();
    EXPECT_NEAR(burst->WorldPosition().x, at.x, 1e-4f);
    EXPECT_NEAR(burst->WorldPosition().y, at.y, 1e-4f);
    EXPECT_EQ(ParticleManager::Instance->isTrash, 0);
  }
  EXPECT_EQ(play->Score, 0);
  EXPECT_EQ(play->TotalMoves, 0);

  // Full: the third goes back to its slot.
  Engine::Object* piece = PutPiece(1, "Square2", 3);
  Press(1);
  DragProbeTo(trashButton->WorldPosition());
  Release();
  EXPECT_EQ(trash->trashNum, 10);
  EXPECT_EQ(piece->Parent(), tray->Slot(1));
  EXPECT_EQ(piece->AnchoredPosition(), (Engine::Vec2{0, -60}));
  EXPECT_TRUE(play->BlockSelected());
  EXPECT_TRUE(SoundNames().empty());
}

TEST_F(GameplayMove, APressWhileAPlacementClearsPicksNothingUp) {
  Open(GameMode::classic);
  for (int c = 0; c < 9; ++c) Fill(9, c);
  PutPiece(1, "Single");
  Engine::Object* second = PutPiece(2, "Square2");
  Drop(1, 9, 9);
  ASSERT_TRUE(play->IsPlacementRunning());
  Frames(3);

  Press(2);
  EXPECT_FALSE(play->BlockSelected());
  EXPECT_EQ(play->SelectedObject(), nullptr);
  EXPECT_EQ(second->LocalScale(), (Engine::Vec3{0.6f, 0.6f, 1}));
  const Engine::Vec3 resting = second->LocalPosition();
  for (int i = 1; i <= 3; ++i) {
    Queue(Engine::PointerAction::Move, ScreenOfCell(2, 2 * i));
    Frames(1);
  }
  EXPECT_EQ(second->LocalPosition(), resting);
  EXPECT_TRUE(play->HintCells().empty());
  Release();
  EXPECT_FALSE(Filled(2, 6));
  EXPECT_TRUE(play->IsPlacementRunning());

  // Ten cells: 0.25 s from the drop; then presses pick up again.
  Frames(15 - 3 - 1 - 3 - 1);
  EXPECT_FALSE(play->IsPlacementRunning());
  EXPECT_EQ(play->TotalMoves, 1);
  Press(2);
  EXPECT_TRUE(play->BlockSelected());
  EXPECT_EQ(play->SelectedObject(), tray->PieceIn(2));
}

TEST_F(GameplayMove, TheFitTestOfAnyPieceLeavesTheDraggedOneAlone) {
  Open(GameMode::classic);
  Engine::Object* dragged = PutPiece(1, "Line3H");
  Engine::Object* other = PutPiece(2, "Single");
  Press(1);
  DragProbeToCell(0, 7);
  Engine::Object* edge = Cell(0, 8)->GetObject();
  EXPECT_FALSE(play->CheckForEmptyBlocks(edge));
  EXPECT_TRUE(play->CheckForEmptyBlocks(edge, *other->GetComponent<Block>()));
  Fill(0, 8);
  EXPECT_FALSE(play->CheckForEmptyBlocks(edge, *other->GetComponent<Block>()));
  EXPECT_EQ(play->SelectedObject(), dragged);
  EXPECT_EQ(play->HintCells(), (CellList{{0, 7}, {0, 8}, {0, 9}}));
  // Offsets far off the board (piece data is outside input) fit nowhere, however large.
  Block& single = *other->GetComponent<Block>();
  single.ObjectDetails.objectBlocksids = {{0, 0}, {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}};
  EXPECT_FALSE(play->CheckForEmptyBlocks(Cell(5, 5)->GetObject(), single));
  single.ObjectDetails.objectBlocksids = {{0, 0}};
  // Names that are no cell's fit nowhere.
  for (const char* name : {"Block_", "Block_1", "Block_x_2", "Block_1_2x", "TrashBtn"}) {
    edge->SetName(name);
    EXPECT_FALSE(play->CheckForEmptyBlocks(edge, *other->GetComponent<Block>())) << name;
  }
}

TEST_F(GameplayMove, APiecePickedUpWhileItSlidesInFollowsTheFingerAndLandsWhereDropped) {
  Open(GameMode::classic);
  PutPiece(1, "Single");
  Drop(1, 0, 0);
  for (int i = 0; i < 30 && play->IsPlacementRunning(); ++i) Frames(1);
  Engine::Object* fresh = tray->PieceIn(3);
  ASSERT_NE(fresh, nullptr);
  ASSERT_TRUE(Engine::Tween::IsTweening(fresh)) << "the refill's piece should still be sliding in";
  const std::vector<BlockShapeDetails> offsets = fresh->GetComponent<Block>()->ObjectDetails.objectBlocksids;
  Press(3);
  ASSERT_EQ(play->SelectedObject(), fresh);
  DragProbeToCell(4, 4);
  Release();
  Frames(2);
  for (const BlockShapeDetails& o : offsets) EXPECT_TRUE(Filled(4 + o.rowID, 4 + o.columnId)) << o.rowID << "," << o.columnId;

  // The same for a new hand, which slides in as a whole.
  tray->ResetGame();
  for (int i = 0; i < 60 && !tray->PieceIn(1); ++i) Frames(1);
  ASSERT_TRUE(Engine::Tween::IsTweening(tray->blockContainer.Get())) << "the new hand should still be sliding in";
  const std::vector<BlockShapeDetails> first = tray->PieceIn(1)->GetComponent<Block>()->ObjectDetails.objectBlocksids;
  Press(1);
  DragProbeToCell(4, 4);
  Release();
  Frames(2);
  for (const BlockShapeDetails& o : first) EXPECT_TRUE(Filled(4 + o.rowID, 4 + o.columnId)) << o.rowID << "," << o.columnId;
}

}  // namespace
}  // namespace Zorvik::Plenthor::Testing

namespace Zorvik::Plenthor::Testing {
namespace {

// The tutorial's flag left set (a way out of the tutorial that forgot it) means nothing on a
// screen without the tutorial: the tray deals its hand and refills after each placement.
TEST_F(GameplayMove, ALeftOverTutorialFlagDoesNotStopANormalGame) {
  GameDataManager::isHelpRunning = 1;
  Open(GameMode::classic);
  EXPECT_EQ(play->RunningTutorial(), nullptr);
  for (int s = 1; s <= 3; ++s) EXPECT_NE(tray->PieceIn(s), nullptr) << s;
  PutPiece(1, "Single");
  Drop(1, 0, 0);
  for (int i = 0; i < 30 && play->IsPlacementRunning(); ++i) Frames(1);
  EXPECT_TRUE(Filled(0, 0));
  for (int s = 1; s <= 3; ++s) EXPECT_NE(tray->PieceIn(s), nullptr) << s;
}

}  // namespace
}  // namespace Zorvik::Plenthor::Testing
