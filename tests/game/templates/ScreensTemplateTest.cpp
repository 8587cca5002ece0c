// The play screens as built from their templates: every object the game looks up is where it
// looks, the board's cells are laid out and probed as the drag needs, and the screen starts in
// the order its parts depend on. Also the persistent objects of the main scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/data/MemoryPrefsBackend.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/media/SpriteLibrary.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Physics2D.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/board/BlockManager.h"
#include "game/board/BlockTrayManager.h"
#include "game/board/ExtraManager.h"
#include "game/content/AssetPath.h"
#include "game/board/BoardRules.h"
#include "game/content/Palette.h"
#include "game/content/PieceSet.h"
#include "game/templates/PieceTemplates.h"
#include "game/templates/PlayScreenLayout.h"
#include "game/templates/PlayScreens.h"
#include "game/templates/Stage.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/Recover.h"
#include "game/presentation/GameBlockColors.h"
#include "game/presentation/ThemeCameraHandler.h"
#include "game/presentation/ThemeManager.h"
#include "game/savegame/GameDataManager.h"

namespace Zorvik::Plenthor::Content {

using namespace Zorvik::Plenthor::Templates;
namespace {

using Engine::Object;
using Engine::Vec2;
using Engine::Vec3;

// What differs between the two play screens, so that one set of tests can run on both: the
// template, the mode, the shape, the number of cells, the sprite of an empty cell and the file of
// its pieces.
struct ScreenCase {
  const char* name;
  const char* path;
  GameMode mode;
  bool hexagonal;
  int cells;
  const char* emptySprite;
  const char* pieceFile;
};

// GoogleTest finds this function through the argument's namespace and prints the case by its name.
// Without it a failure would show the raw bytes of the struct.
void PrintTo(const ScreenCase& sc, std::ostream* os) { *os << sc.name; }

// The renderer draws a sprite by its name; one the library does not have draws nothing.
bool HasSprite(const std::string& name) { return Engine::SpriteLibrary::Has(name); }

// The square board has 10 x 10 = 100 cells. A hexagon nine rows high has 5 + 6 + 7 + 8 + 9 + 8 + 7
// + 6 + 5 = 61.
const ScreenCase kScreens[] = {
    {"Square", "UIScreens/GamePlay", GameMode::classic, false, 100, "cell_empty", "pieces_square.tsv"},
    {"Hexagonal", "UIScreens/GamePlay_hex", GameMode::hexa, true, 61, "hex_empty", "pieces_hex.tsv"},
};

// The phone's main scene as the app builds it, without its main screen.
class ScreensWorld : public ::testing::Test {
protected:
  void SetUp() override {
    Engine::Random::Seed(20261223u);  // the same hands whatever ran before
    Engine::Prefs::Use(std::make_unique<Engine::MemoryPrefsBackend>());
    // The scene has to exist before BuildStage, which fills it. The preferences are switched to
    // memory before that, so building neither reads nor changes stored settings.
    scene = std::make_unique<Engine::Scene>();
    BuildStage();
    camera = Engine::Camera::Main();
    canvasObject = scene->Find("Canvas");
    ASSERT_NE(canvasObject, nullptr);
    canvas = canvasObject->GetComponent<Engine::Canvas>();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(canvas, nullptr);
  }

  void TearDown() override {
    // The scene goes first, so whatever its objects do while they are destroyed still finds the
    // preferences open.
    scene.reset();
    Engine::Prefs::Close();
  }

  Object* Open(const ScreenCase& sc) {
    // The mode is set before the template is built, so the screen's parts already find the right
    // one when they are created.
    GamePlay::GamePlayMode = sc.mode;
    Object* screen = Engine::Resources::Instantiate(sc.path, canvasObject);
    // A function that returns a value cannot use ASSERT, so a failed build is only recorded here
    // and the tests check the pointer again themselves.
    EXPECT_NE(screen, nullptr) << sc.path;
    return screen;
  }

  // A world point in the canvas's own units (reference pixels from the canvas centre).
  Vec2 CanvasPoint(Vec3 world) const { return canvasObject->InverseTransformPoint(world).XY(); }
  // Goes from world to canvas units and from there to the screen coordinates that the event system
  // expects for a press.
  Vec2 ScreenPoint(const Object* o) const { return canvas->CanvasToScreenPoint(CanvasPoint(o->WorldPosition())); }

  // Owns every object in the test. The three plain pointers below point into it and are of no use
  // once it is reset.
  std::unique_ptr<Engine::Scene> scene;
  Engine::Camera* camera = nullptr;
  Object* canvasObject = nullptr;
  Engine::Canvas* canvas = nullptr;
};

// Tests on this class run once for each entry of kScreens, those on ScreensWorld alone run once.
class ScreensTemplate : public ScreensWorld, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreensTemplate, EveryObjectTheGameLooksUpIsWhereItLooks) {
  const ScreenCase& sc = GetParam();
  const Palette& palette = GamePalette();
  Object* screen = Open(sc);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->Parent(), canvasObject);
  EXPECT_EQ(screen->RectSize(), canvasObject->RectSize());  // full screen

  // The controller and the pools come first, in that order.
  ASSERT_GE(screen->Components().size(), 2u);
  // Reads the components by position, not by type, because their order is the point: the
  // controller must come before the pools.
  auto* play = dynamic_cast<GamePlay*>(screen->Components()[0].get());
  ASSERT_NE(play, nullptr);
  EXPECT_NE(dynamic_cast<Recover*>(screen->Components()[1].get()), nullptr);
  EXPECT_EQ(GamePlay::instance.Get(), play);

  // Board and bomb counter.
  Object* content = screen->Find("GamePlay-Content");
  ASSERT_NE(content, nullptr);
  auto* board = content->GetComponentInChildren<BlockManager>(true);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->GetObject()->Parent(), content);
  EXPECT_EQ(board->ThemeColors, palette.emptyCell.AsList());
  Object* bomb = screen->Find("GamePlay-Content/txt-Bomb");
  ASSERT_NE(bomb, nullptr);
  // The counter is part of the template but starts switched off.
  EXPECT_FALSE(bomb->ActiveSelf());
  ASSERT_NE(bomb->Child(0), nullptr);
  EXPECT_NE(bomb->Child(0)->GetComponent<Engine::Text>(), nullptr);

  // Tray: three slots that catch the pointer, and the piece templates of the screen's set.
  Object* tray = screen->Find("NextBlocks-Container");
  ASSERT_NE(tray, nullptr);
  ASSERT_EQ(tray->ChildCount(), 3u);
  for (std::size_t s = 0; s < 3; ++s) {
    Object* slot = tray->Child(s);
    EXPECT_EQ(slot->Name(), "objcontainer" + std::to_string(s + 1));
    auto* hit = slot->GetComponent<Engine::Image>();
    ASSERT_NE(hit, nullptr);
    // Only an image marked as a raycast target catches the pointer, and the press that picks up a
    // piece has to land on the slot.
    EXPECT_TRUE(hit->raycastTarget);
    // No frame has run yet, so the tray has not dealt. The slots fill once the scene steps.
    EXPECT_EQ(slot->ChildCount(), 0u);
  }
  // Slot order must also be left-to-right order on the screen, as later code finds the slots by
  // their index.
  EXPECT_LT(tray->Child(0)->WorldPosition().x, tray->Child(1)->WorldPosition().x);
  EXPECT_LT(tray->Child(1)->WorldPosition().x, tray->Child(2)->WorldPosition().x);
  auto* trayManager = screen->GetComponentInChildren<BlockTrayManager>(true);
  ASSERT_NE(trayManager, nullptr);
  EXPECT_EQ(trayManager->blockContainer.Get(), tray);
  Object* holder = screen->Find("PieceTemplates");
  ASSERT_NE(holder, nullptr);
  // The templates hang under an inactive parent, so none of them is active in the scene while they
  // wait to be copied.
  EXPECT_FALSE(holder->ActiveSelf());
  const std::vector<PieceDef> pieces = LoadPieceSet(AssetPath(sc.pieceFile));
  ASSERT_FALSE(pieces.empty());
  // The list must match the piece file entry for entry, in the file's order. The loop then
  // compares names at the same index.
  ASSERT_EQ(trayManager->blockList.size(), pieces.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    Object* t = trayManager->blockList[i].Get();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Name(), pieces[i].name);
    EXPECT_EQ(t->Parent(), holder);
  }

  // Trash: the drop target, its meter and both icons.
  Object* trash = screen->Find("TrashBtn");
  ASSERT_NE(trash, nullptr);
  EXPECT_NE(trash->GetComponent<Engine::Image>(), nullptr);
  auto* trashBox = trash->GetComponent<Engine::BoxCollider2D>();
  ASSERT_NE(trashBox, nullptr);
  // The collider, which a dropped piece is probed against, and the rectangle of the button are
  // checked apart, because either could be too small while the other is not.
  EXPECT_GE(trashBox->Size().x, 120);
  EXPECT_GE(trashBox->Size().y, 120);
  EXPECT_GE(trash->RectSize().x, 120);
  EXPECT_GE(trash->RectSize().y, 120);
  auto* extra = trash->GetComponent<ExtraManager>();
  ASSERT_NE(extra, nullptr);
  ASSERT_NE(extra->trash.Get(), nullptr);
  // The meter must belong to this button, not merely exist somewhere on the screen.
  EXPECT_TRUE(extra->trash->GetObject()->IsChildOf(trash));
  ASSERT_NE(extra->trash->fillRect.Get(), nullptr);
  ASSERT_NE(extra->trashImg.Get(), nullptr);
  ASSERT_NE(extra->trashvideoImg.Get(), nullptr);
  for (const Object* icon : {extra->trashImg.Get(), extra->trashvideoImg.Get()}) {
    ASSERT_NE(icon->GetComponent<Engine::Image>(), nullptr);
    EXPECT_TRUE(HasSprite(icon->GetComponent<Engine::Image>()->GetSprite())) << icon->Path();
  }

  // The controller's labels, bar, button and effect objects.
  ASSERT_NE(play->txtScore.Get(), nullptr);
  ASSERT_NE(play->txtBestScore.Get(), nullptr);
  EXPECT_GT(play->txtScore->GetFontSize(), play->txtBestScore->GetFontSize());
  EXPECT_EQ(play->txtScore->GetAlignment(), Engine::Text::Alignment::Center);
  ASSERT_NE(play->txtGameOverReason.Get(), nullptr);
  Object* card = play->txtGameOverReason->GetObject()->Parent();
  ASSERT_NE(card, nullptr);
  EXPECT_NE(card, screen);
  // The card that tells why the game ended is hidden by a scale of 0, not by being inactive.
  EXPECT_EQ(card->LocalScale().x, 0);
  EXPECT_EQ(card->LocalScale().y, 0);
  Object* bar = play->Timer.Get();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Name(), "Timer");
  ASSERT_NE(bar->Parent(), nullptr);
  EXPECT_EQ(bar->Parent()->Name(), "TimerBar");
  EXPECT_NE(bar->GetComponent<Engine::Image>(), nullptr);
  EXPECT_EQ(bar->RectSize().x, GamePlay::kTimerBarWidth);  // the refill puts it back to that width
  // With both anchors and the pivot at the left end, a change of width moves the right edge alone.
  EXPECT_EQ(bar->AnchorMin().x, 0);
  EXPECT_EQ(bar->AnchorMax().x, 0);
  EXPECT_EQ(bar->Pivot().x, 0);  // it shrinks towards its left end
  ASSERT_NE(play->btnUndo.Get(), nullptr);
  Object* undo = play->btnUndo->GetObject();
  EXPECT_EQ(undo->Name(), "btnUndo");
  // The undo button is in the template from the start but switched off.
  EXPECT_FALSE(undo->ActiveSelf());
  ASSERT_NE(undo->GetComponent<Engine::Image>(), nullptr);
  EXPECT_TRUE(HasSprite(undo->GetComponent<Engine::Image>()->GetSprite()));
  Object* sample = play->sampleBlock.Get();
  ASSERT_NE(sample, nullptr);
  EXPECT_FALSE(sample->ActiveSelf());
  EXPECT_NE(sample->GetComponent<Engine::Image>(), nullptr);
  ASSERT_NE(sample->Parent(), nullptr);
  // The sample block sits in a container of its own instead of directly under the screen.
  EXPECT_NE(sample->Parent(), screen);
  EXPECT_NE(screen->Find("ParticlePlayZone"), nullptr);

  auto* pools = screen->GetComponent<Recover>();
  const std::pair<const char*, Object*> poolParents[] = {{"ParticlePool", pools->ParticlePool.Get()},
                                                         {"BlocksPool", pools->BlocksPool.Get()},
                                                         {"BlocksAnimePool", pools->BlocksAnimePool.Get()}};
  // Compares the reference held by the component with the screen's direct child of that name, so
  // two pools wired the wrong way round would fail.
  for (const auto& [name, pool] : poolParents) {
    ASSERT_NE(pool, nullptr) << name;
    EXPECT_EQ(pool, screen->FindChild(name));
  }

  // The controller's resources.
  EXPECT_TRUE(HasSprite(play->blockImage));
  EXPECT_TRUE(HasSprite(play->dynamiteImage));
  // The colour table for pieces depends on the shape of the board, so each screen has to bring its
  // own.
  EXPECT_EQ(play->blockSprite, palette.SpriteTable(sc.hexagonal));
  EXPECT_EQ(play->ThemeColors, palette.emptyCell.AsList());
  EXPECT_EQ(play->SFX_BlockPlace, "place");
  EXPECT_EQ(play->SFX_GameOver, "gameover");
  for (const auto* clips : {&play->SFX_blast, &play->SFX_SingleLine, &play->SFX_DoubleLine, &play->SFX_MultiLine})
    EXPECT_EQ(clips->size(), 1u);
  EXPECT_EQ(play->upcomingBlockFillMode, UpcomingBlockFillMode::AddNewOnAnyUse);
  // Only the hexagonal screen has these two lists, nine entries in each. On the square screen they
  // stay empty.
  EXPECT_EQ(play->column1List.size(), sc.hexagonal ? 9u : 0u);
  EXPECT_EQ(play->column2List.size(), sc.hexagonal ? 9u : 0u);
  EXPECT_FALSE(Engine::Log::Contains("", Engine::LogLevel::Error));
}

TEST_P(ScreensTemplate, TheBoardHoldsOnlyItsCellsEachWithAHitBox) {
  const ScreenCase& sc = GetParam();
  // The rules are built here apart from the screen and serve as the reference for which rows and
  // columns have a cell.
  const BoardRules grid = sc.hexagonal ? BoardRules::Hexagonal(9) : BoardRules::Square(10);
  Object* screen = Open(sc);
  ASSERT_NE(screen, nullptr);
  Object* board = screen->Find("GamePlay-Content")->GetComponentInChildren<BlockManager>(true)->GetObject();
  // The number of children must equal the number of cells, so nothing else may hang under the
  // board.
  ASSERT_EQ(static_cast<int>(board->ChildCount()), sc.cells);
  int found = 0;
  for (int r = 0; r < grid.Rows(); ++r)
    for (int c = 0; c < grid.Columns(); ++c) {
      Object* cell = board->FindChild("Block_" + std::to_string(r) + "_" + std::to_string(c));
      // Checks both directions: a cell that the rules know must exist, and a place outside the
      // hexagon must have no object.
      EXPECT_EQ(cell != nullptr, grid.Has(r, c)) << r << "," << c;
      if (!cell) continue;
      ++found;
      auto* image = cell->GetComponent<Engine::Image>();
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(image->GetSprite(), sc.emptySprite);
      auto* box = cell->GetComponent<Engine::BoxCollider2D>();
      ASSERT_NE(box, nullptr);
      // The hit box may be a little smaller than the drawn cell but never larger. For a cell 100
      // wide it must be more than 80 and at most 100, while in height more than 70 is enough.
      EXPECT_GT(box->Size().x, 0.8f * cell->RectSize().x);
      EXPECT_LE(box->Size().x, cell->RectSize().x);
      EXPECT_GT(box->Size().y, 0.7f * cell->RectSize().y);
      EXPECT_LE(box->Size().y, cell->RectSize().y);
    }
  EXPECT_EQ(found, sc.cells);
}

TEST_P(ScreensTemplate, CellsNeitherOverlapNorLeaveTheScreenAndProbesFindThem) {
  const ScreenCase& sc = GetParam();
  Object* screen = Open(sc);
  ASSERT_NE(screen, nullptr);
  Object* board = screen->Find("GamePlay-Content")->GetComponentInChildren<BlockManager>(true)->GetObject();
  screen->SetActive(true);  // colliders are found only on active objects
  // Canvas units count from the centre, so a point is on the screen when neither coordinate
  // exceeds half the size.
  const Vec2 half = canvasObject->RectSize() * 0.5f;

  struct Box {
    Object* cell;
    Vec2 lo, hi;  // canvas units
  };
  std::vector<Box> boxes;
  for (std::size_t i = 0; i < board->ChildCount(); ++i) {
    Object* cell = board->Child(i);
    Vec3 corners[4];
    cell->WorldCorners(corners);
    for (const Vec3& corner : corners) {
      const Vec2 p = CanvasPoint(corner);
      EXPECT_LE(std::fabs(p.x), half.x) << cell->Name();
      EXPECT_LE(std::fabs(p.y), half.y) << cell->Name();
    }
    Vec2 box[4];
    cell->GetComponent<Engine::BoxCollider2D>()->WorldCorners(box);
    // Corners 0 and 2 lie opposite each other, lower left and upper right, so these two describe
    // the whole box.
    const Vec2 lo = CanvasPoint({box[0].x, box[0].y, 0}), hi = CanvasPoint({box[2].x, box[2].y, 0});
    boxes.push_back({cell, lo, hi});
  }
  // Neither the hit boxes nor the drawn cells overlap: a hexagon's neighbours are a full cell
  // width away in every direction, as far as squares are along the rows and columns.
  const float width = board->Child(0)->RectSize().x;
  const float eps = 0.01f;
  // Looks at each pair of cells once, which is 100 * 99 / 2 = 4950 pairs on the square board.
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const Box& a = boxes[i];
      const Box& b = boxes[j];
      // Two boxes are apart when a gap separates them on at least one axis. The small tolerance
      // lets them touch without counting as an overlap.
      const bool apart = a.hi.x <= b.lo.x + eps || b.hi.x <= a.lo.x + eps || a.hi.y <= b.lo.y + eps ||
                         b.hi.y <= a.lo.y + eps;
      EXPECT_TRUE(apart) << a.cell->Name() << " and " << b.cell->Name();
      const Vec2 d = CanvasPoint(a.cell->WorldPosition()) - CanvasPoint(b.cell->WorldPosition());
      // Squares are measured by the larger of the two axis distances: a diagonal neighbour at (w,
      // w) and a side neighbour at (w, 0) both give w. For hexagons the straight distance between
      // the centres counts.
      const float gap = sc.hexagonal ? d.Length() : std::max(std::fabs(d.x), std::fabs(d.y));
      EXPECT_GE(gap, width - eps) << a.cell->Name() << " and " << b.cell->Name();
    }

  // The drag's point probe finds the cell under a piece's anchor, and the drop's ray of one world
  // unit straight down finds the cell just below a point over the board.
  for (const Box& b : boxes) {
    const Vec3 centre = b.cell->WorldPosition();
    // The probe goes through the centre of the cell, where the hit box of a neighbour would be a
    // mistake in the layout.
    Engine::BoxCollider2D* hit = Engine::Physics2D::OverlapPoint(centre.XY());
    ASSERT_NE(hit, nullptr) << b.cell->Name();
    EXPECT_EQ(hit->GetObject(), b.cell);
  }
  Object* top = board->FindChild(sc.hexagonal ? "Block_0_2" : "Block_0_5");
  ASSERT_NE(top, nullptr);
  // A point 0.8 world units above the centre of a cell in the top row lies outside every collider,
  // as the next check shows. A ray of length 1 from there ends 0.2 below the centre, so it has to
  // pass through the cell's box.
  const Vec2 above = top->WorldPosition().XY() + Vec2{0, 0.8f};
  EXPECT_EQ(Engine::Physics2D::OverlapPoint(above), nullptr);
  const Engine::RaycastHit2D drop = Engine::Physics2D::Raycast(above, {0, -60}, 1.0f);
  ASSERT_TRUE(drop);
  EXPECT_EQ(drop.collider->GetObject(), top);

  // Pieces are laid out by the same rule as the board's cells, so they cover cells exactly.
  const PieceLayout layout = PlayScreenLayout(sc.hexagonal ? BoardRules::Hexagonal(9) : BoardRules::Square(10)).Pieces();
  // One row and one column further, computed from the layout of the pieces. Block_2_3 to Block_3_4
  // is the same step on the board, so the two vectors must agree or a dropped piece would not line
  // up with the cells.
  const Vec2 step = CellOffset(1, 1, layout) - CellOffset(0, 0, layout);
  Object* a = board->FindChild("Block_2_3");
  Object* b = board->FindChild("Block_3_4");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  const Vec2 seen = CanvasPoint(b->WorldPosition()) - CanvasPoint(a->WorldPosition());
  EXPECT_NEAR(seen.x, step.x, 0.01f);
  EXPECT_NEAR(seen.y, step.y, 0.01f);
}

TEST_P(ScreensTemplate, LayoutFollowsTheLookOfThePhoneScreen) {
  const ScreenCase& sc = GetParam();
  Object* screen = Open(sc);
  ASSERT_NE(screen, nullptr);
  screen->SetActive(true);
  auto* play = screen->GetComponent<GamePlay>();
  // Gives the lower left and upper right corner of an object in canvas units, so parts with
  // different parents can be compared directly.
  auto rectOf = [&](const Object* o) {
    Vec3 corners[4];
    o->WorldCorners(corners);
    struct R {
      Vec2 lo, hi;
    };
    return R{CanvasPoint(corners[0]), CanvasPoint(corners[2])};
  };
  const auto panel = rectOf(screen->Find("GamePlay-Content"));
  // 92 % of 1080 is 993.6, and the tolerance of 21.6 accepts widths from 972 to about 1015.
  EXPECT_NEAR(panel.hi.x - panel.lo.x, 1080 * 0.92f, 1080 * 0.02f);  // about 4 % margin each side
  // The left and right edges add up to zero when the panel is centred, as -497 and 497 would.
  EXPECT_NEAR(panel.lo.x + panel.hi.x, 0, 0.01f);
  const float panelMiddle = (panel.lo.y + panel.hi.y) / 2;
  EXPECT_GT(panelMiddle, 0);  // a little above the centre
  EXPECT_LT(panelMiddle, 300);

  const auto score = rectOf(play->txtScore->GetObject());
  EXPECT_GT(score.lo.y, panel.hi.y);  // the top band is above the board
  EXPECT_NEAR(score.lo.x + score.hi.x, 0, 0.01f);
  const auto timer = rectOf(screen->Find("TimerBar"));
  // From top to bottom the order is best score, time bar, board, with no overlap between them.
  EXPECT_LT(timer.hi.y, rectOf(play->txtBestScore->GetObject()).lo.y);
  EXPECT_GT(timer.lo.y, panel.hi.y);

  const auto slots = rectOf(screen->Find("NextBlocks-Container"));
  EXPECT_LT(slots.hi.y, panel.lo.y);
  Object* tray = screen->Find("NextBlocks-Container");
  for (std::size_t s = 0; s < 3; ++s) {
    const auto r = rectOf(tray->Child(s));
    // Each slot is compared with the first, so all three must be equally wide.
    EXPECT_NEAR(r.hi.x - r.lo.x, rectOf(tray->Child(0)).hi.x - rectOf(tray->Child(0)).lo.x, 0.01f);
  }
  const auto undo = rectOf(play->btnUndo->GetObject());
  const auto trash = rectOf(screen->Find("TrashBtn"));
  // The undo button lies left of the tray and the trash right of it. The edges may touch but not
  // overlap.
  EXPECT_LE(undo.hi.x, slots.lo.x + 0.01f);
  EXPECT_GE(trash.lo.x, slots.hi.x - 0.01f);
  for (const auto& r : {undo, trash, slots}) {
    // Half of the 1080 x 1920 reference screen is 540 by 960, so these limits are its left, right
    // and lower edges.
    EXPECT_GE(r.lo.x, -540);
    EXPECT_LE(r.hi.x, 540);
    EXPECT_GE(r.lo.y, -960);
  }
}

TEST_P(ScreensTemplate, ThePressOnASlotFindsTheSlot) {
  const ScreenCase& sc = GetParam();
  Object* screen = Open(sc);
  ASSERT_NE(screen, nullptr);
  Object* tray = screen->Find("NextBlocks-Container");
  for (std::size_t s = 0; s < 3; ++s) {
    Object* slot = tray->Child(s);
    // This round runs before the tray has dealt, so the press meets empty slots.
    EXPECT_EQ(Engine::EventSystem::RaycastTop(ScreenPoint(slot)), slot) << slot->Name();
  }
  // Once the tray has dealt and its pieces have slid in, their own cells must not take the press
  // from their slot.
  for (int frame = 0; frame < 40; ++frame) scene->Step(1.0 / 60.0);
  for (std::size_t s = 0; s < 3; ++s) {
    Object* slot = tray->Child(s);
    ASSERT_EQ(slot->ChildCount(), 1u) << slot->Name();
    // The press is tried on each cell of the piece, since a single cell that catches the pointer
    // would keep the slot from hearing it.
    for (auto* cell : slot->Child(0)->GetComponentsInChildren<Engine::Image>())
      EXPECT_EQ(Engine::EventSystem::RaycastTop(ScreenPoint(cell->GetObject())), slot) << slot->Child(0)->Name();
  }
  // Every piece of the set, resting in a slot as the tray puts it, lies within the slot's hit area.
  Object* slot = tray->Child(1);
  // The dealt hand shows only three pieces, so the whole set is tried here by putting a copy of
  // each template into the middle slot.
  for (const auto& t : screen->GetComponentInChildren<BlockTrayManager>()->blockList) {
    Object* piece = Object::Instantiate(t.Get(), slot);
    // Uses the tray's own function to place the copy, so the test measures the same resting
    // position and size as in the game.
    BlockTrayManager::RestInSlot(piece);
    for (auto* cell : piece->GetComponentsInChildren<Engine::Image>()) {
      const Vec3 centre = cell->GetObject()->WorldPosition();
      EXPECT_TRUE(slot->RectContainsWorldPoint(centre.XY())) << t->Name() << " " << cell->GetObject()->Name();
    }
    Object::DestroyImmediate(piece);
  }
  // Elsewhere the press lands on the screen itself, which hears every drag.
  Object* elsewhere = Engine::EventSystem::RaycastTop(canvas->CanvasToScreenPoint({0, -900}));
  ASSERT_NE(elsewhere, nullptr);
  EXPECT_TRUE(elsewhere->IsChildOf(screen));
}

TEST_P(ScreensTemplate, EveryRestingPieceFitsItsSlotWithAGap) {
  const ScreenCase& sc = GetParam();
  Object* screen = Open(sc);
  ASSERT_NE(screen, nullptr);
  screen->SetActive(true);
  // Runs the start steps and the dealing first, so the slots and the tray are in the state they
  // have during play.
  for (int frame = 0; frame < 40; ++frame) scene->Step(1.0 / 60.0);
  Object* tray = screen->Find("NextBlocks-Container");
  auto rectOf = [&](const Object* o) {
    Vec3 corners[4];
    o->WorldCorners(corners);
    return std::pair<Vec2, Vec2>{CanvasPoint(corners[0]), CanvasPoint(corners[2])};
  };
  const auto undo = rectOf(screen->Find("btnUndo"));
  const auto trash = rectOf(screen->Find("TrashBtn"));
  constexpr float kGap = 12;  // what the eye needs to tell two pieces apart
  auto* manager = screen->GetComponentInChildren<BlockTrayManager>();
  for (std::size_t s = 0; s < 3; ++s) {
    // All slots are tried with all pieces, since the outer slots are the ones next to the undo and
    // trash buttons.
    Object* slot = tray->Child(s);
    const auto [slotLo, slotHi] = rectOf(slot);
    for (const auto& t : manager->blockList) {
      Object* piece = Object::Instantiate(t.Get(), slot);
      BlockTrayManager::RestInSlot(piece);
      // Starts with limits turned inside out, so the first cell sets all four of them. Each
      // further cell can only widen the rectangle.
      Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
      for (auto* cell : piece->GetComponentsInChildren<Engine::Image>()) {
        const auto [a, b] = rectOf(cell->GetObject());
        lo = {std::min(lo.x, a.x), std::min(lo.y, a.y)};
        hi = {std::max(hi.x, b.x), std::max(hi.y, b.y)};
      }
      const std::string what = t->Name() + " in " + slot->Name();
      // The gap is asked for at the left and right edges only. Two pieces in neighbouring slots
      // are then at least 24 units apart, while above and below a piece may reach the edge of its
      // slot.
      EXPECT_GE(lo.x, slotLo.x + kGap) << what;
      EXPECT_LE(hi.x, slotHi.x - kGap) << what;
      EXPECT_GE(lo.y, slotLo.y) << what;
      EXPECT_LE(hi.y, slotHi.y) << what;
      // A piece misses a button when it lies fully to one side of it, or fully above or below it.
      // One of the four is enough.
      for (const auto& [bLo, bHi] : {undo, trash})
        EXPECT_TRUE(hi.x <= bLo.x || lo.x >= bHi.x || hi.y <= bLo.y || lo.y >= bHi.y) << what << " meets a button";
      // Destroyed at once, so the copies do not pile up in the slot while the rest of the set is
      // measured.
      Object::DestroyImmediate(piece);
    }
  }
}

TEST_P(ScreensTemplate, TheControllerStartsBeforeTheBoardSoEmptyCellsAreSavedInTheThemeColour) {
  const ScreenCase& sc = GetParam();
  const Palette& palette = GamePalette();
  // In the light theme, so that the controller's own initial colour cannot pass for the theme's.
  ThemeManager::instance()->ToggleThemeStatus(false);
  Object* screen = Open(sc);
  ASSERT_NE(screen, nullptr);
  // A single frame runs the start steps of the controller and of the board. Their order shows in
  // the colours checked below.
  scene->Step(1.0 / 60.0);

  auto* board = screen->GetComponentInChildren<BlockManager>();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->TotalRows, sc.hexagonal ? 9 : 10);
  ASSERT_EQ(static_cast<int>(board->BlockList.size()), sc.cells);
  for (const BlockData& d : board->BlockList) {
    ASSERT_NE(d.block.Get(), nullptr);
    // The cells must carry the light colour on the screen, and the document read below must hold
    // the same colour.
    EXPECT_EQ(d.block->GetColor(), palette.emptyCell.light);
  }
  GameDataManager* data = GameDataManager::instance.Get();
  ASSERT_NE(data, nullptr);
  int saved = 0;
  for (const auto& e : data->GameDoc.Root().Children("block")) {
    // The document keeps colours as text, so each channel is turned back into a number and
    // compared with a small tolerance for the digits lost in writing.
    const auto color = e.Child("color");
    EXPECT_NEAR(std::stof(color.Attribute("r")), palette.emptyCell.light.r, 1e-5f);
    EXPECT_NEAR(std::stof(color.Attribute("g")), palette.emptyCell.light.g, 1e-5f);
    EXPECT_NEAR(std::stof(color.Attribute("b")), palette.emptyCell.light.b, 1e-5f);
    ++saved;
  }
  // Without this count an empty document would pass, because the loop above would have nothing to
  // compare.
  EXPECT_EQ(saved, sc.cells);
  EXPECT_FALSE(screen->Find("TimerBar")->ActiveSelf());  // not a timer game
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreensTemplate, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenCase>& param) {
                           // The name becomes the last part of the test's name, as in
                           // Screens/ScreensTemplate.X/Square. GoogleTest accepts only letters,
                           // digits and underscores there.
                           return std::string(param.param.name);
                         });

TEST_F(ScreensWorld, ATimerGameShowsTheTimeBar) {
  // A copy of the square row in which only the mode is changed. The timer game uses the same
  // template, so the bar's visibility has to come from the start step.
  ScreenCase timerGame = kScreens[0];
  timerGame.mode = GameMode::timer;
  Object* screen = Open(timerGame);
  ASSERT_NE(screen, nullptr);
  scene->Step(1.0 / 60.0);
  EXPECT_TRUE(screen->Find("TimerBar")->ActiveInHierarchy());
}

TEST_F(ScreensWorld, EachScreenGivesTheColourTableItsOwnPieceLooks) {
  const Palette& palette = GamePalette();
  GameBlockColors* table = GameBlockColors::instance.Get();
  ASSERT_NE(table, nullptr);
  // The hexagonal screen is opened first, so its sprites are in the shared table before the square
  // screen has to replace them.
  Object* hex = Open(kScreens[1]);
  ASSERT_NE(hex, nullptr);
  // The first entries are read by index below, so an empty table has to stop the test here.
  ASSERT_FALSE(table->DarkThemeBlockColorData.empty());
  EXPECT_EQ(table->DarkThemeBlockColorData[0].Sprite, palette.hexDark[0].Sprite);
  EXPECT_EQ(table->LightThemeBlockColorData[0].Sprite, palette.hexLight[0].Sprite);
  // Removed before the next screen opens, so there are never two controllers in the scene at once.
  Object::DestroyImmediate(hex);
  ASSERT_NE(Open(kScreens[0]), nullptr);
  EXPECT_EQ(table->DarkThemeBlockColorData[0].Sprite, palette.dark[0].Sprite);
  EXPECT_EQ(table->LightThemeBlockColorData[0].Sprite, palette.light[0].Sprite);
}

TEST_F(ScreensWorld, PersistentObjectsStartDarkWithThePalettesColours) {
  const Palette& palette = GamePalette();
  Object* themeObject = scene->FindRoot("ThemeManager");
  ASSERT_NE(themeObject, nullptr);
  auto* theme = themeObject->GetComponent<ThemeManager>();
  ASSERT_NE(theme, nullptr);
  // The preferences are fresh and in memory, so this is the theme of a first start with nothing
  // stored.
  EXPECT_TRUE(theme->isDarkTheme);
  EXPECT_EQ(ThemeManager::instance(), theme);

  Object* colorsObject = scene->FindRoot("GameBlockColors");
  ASSERT_NE(colorsObject, nullptr);
  EXPECT_EQ(GameBlockColors::instance.Get(), colorsObject->GetComponent<GameBlockColors>());
  // The sizes are compared first, because the loop below reads both lists with the same index.
  ASSERT_EQ(GameBlockColors::instance->DarkThemeBlockColorData.size(), palette.dark.size());
  ASSERT_EQ(GameBlockColors::instance->LightThemeBlockColorData.size(), palette.light.size());
  for (std::size_t i = 0; i < palette.dark.size(); ++i)
    EXPECT_EQ(GameBlockColors::instance->DarkThemeBlockColorData[i].Sprite, palette.dark[i].Sprite);

  Object* dataObject = scene->FindRoot("GameDataManager");
  ASSERT_NE(dataObject, nullptr);
  EXPECT_EQ(GameDataManager::instance.Get(), dataObject->GetComponent<GameDataManager>());
  // The document already has a root element although no play screen has been opened.
  EXPECT_TRUE(GameDataManager::instance->GameDoc.Root());

  auto* cameraTheme = camera->GetObject()->GetComponent<ThemeCameraHandler>();
  ASSERT_NE(cameraTheme, nullptr);
  EXPECT_EQ(cameraTheme->ThemeColors, palette.background.AsList());
  // No frame has run since the stage was built, so the background colour has to be set during the
  // building itself.
  EXPECT_EQ(camera->BackgroundColor(), palette.background.dark);
  EXPECT_TRUE(camera->IsActiveAndEnabled());
  EXPECT_FALSE(Engine::Log::Contains("", Engine::LogLevel::Error));

  // The camera follows a theme change; building again adds nothing.
  theme->ToggleThemeStatus(false);
  EXPECT_EQ(camera->BackgroundColor(), palette.background.light);
  // The number of root objects is noted before the second build. A repeated call must find the
  // existing objects, or there would be two of each manager and the camera would carry two theme
  // handlers.
  const std::size_t roots = scene->Roots().size();
  BuildPersistentObjects();
  EXPECT_EQ(scene->Roots().size(), roots);
  EXPECT_EQ(camera->GetObject()->GetComponents<ThemeCameraHandler>().size(), 1u);
}

}  // namespace
}  // namespace Zorvik::Plenthor::Content
