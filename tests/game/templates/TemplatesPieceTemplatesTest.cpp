/*
 * Checks that piece definitions parsed from tab-separated text become object trees whose cells,
 * anchor and block data agree with the board's layout functions. Each test parses its pieces
 * through the fixture, builds templates under an inactive holder, then compares them with
 * CellOffset and CellImageSize or with worked numbers. Those two functions are also tested alone,
 * since the shared template check takes them as its reference.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "game/board/Block.h"
#include "game/content/PieceSet.h"
#include "game/templates/PieceTemplates.h"
#include "tests/game/content/ContentTestSupport.h"

namespace Zorvik::Plenthor::Content::Testing {

using namespace Zorvik::Plenthor::Templates;
namespace {
// Wide enough for float rounding and for constants cut to four decimals, such as 86.6025.
constexpr float kTol = 1e-3f;

class TemplatesPieceTemplatesTest : public ::testing::Test {
protected:
  void SetUp() override {
    holder = Engine::Object::Create("Templates");
    // Templates stay active themselves but inactive in the hierarchy, so a copy placed under an
    // active parent needs no further switching on.
    holder->SetActive(false);
  }

  // Prepends the header row, so callers pass only one data row. The empty case returns a default
  // PieceDef, because a failed EXPECT does not stop the function before set[0].
  PieceDef Def(const std::string& line) {
    const auto set = ParsePieceSet("name\tweight\tcells\n" + line, "test");
    EXPECT_EQ(set.size(), 1u);
    return set.empty() ? PieceDef{} : set[0];
  }

  // Checks the template's structure and returns its anchor's local position.
  void ExpectTemplate(Engine::Object* t, const PieceDef& def, int index, const PieceLayout& layout,
                      const char* neutralSprite) {
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Name(), def.name);
    EXPECT_EQ(t->Parent(), holder);
    EXPECT_TRUE(t->ActiveSelf());
    EXPECT_FALSE(t->ActiveInHierarchy());

    auto* block = t->GetComponent<Block>();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->blockProbability, def.weight);
    EXPECT_EQ(block->ObjectDetails.blockID, index);
    EXPECT_EQ(block->ObjectDetails.objectBlocksids, def.cells);
    EXPECT_EQ(block->ObjectDetails.totalBlocks, static_cast<int>(def.cells.size()));
    EXPECT_EQ(block->ObjectDetails.totalRows, def.rows);
    EXPECT_EQ(block->ObjectDetails.totalColumns, def.columns);

    ASSERT_EQ(t->ChildCount(), 2u);
    Engine::Object* container = t->Child(0);
    EXPECT_EQ(container->Name(), "blocksContainer");
    // Stops here on a mismatch, since the loop below indexes the container by definition cell.
    ASSERT_EQ(container->ChildCount(), def.cells.size());
    Engine::Object* anchor = t->FindChild("ColliderObject");
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(block->ObjectDetails.ColliderObject.Get(), anchor);
    EXPECT_LT(anchor->SizeDelta().x, layout.cellSize);

    const Engine::Vec2 imageSize = CellImageSize(layout);
    // Starts inverted, so the first cell sets both corners.
    Engine::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (std::size_t i = 0; i < def.cells.size(); ++i) {
      Engine::Object* cell = container->Child(i);
      const auto* image = cell->GetComponent<Engine::Image>();
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(image->GetSprite(), neutralSprite);
      EXPECT_EQ(cell->SizeDelta(), imageSize);
      // Relative to the anchor, each cell sits where the board would put it.
      const Engine::Vec2 rel = cell->AnchoredPosition() - anchor->AnchoredPosition();
      // The anchor stands for cell (0,0) even when the piece has no cell there.
      const Engine::Vec2 want = CellOffset(def.cells[i].rowID, def.cells[i].columnId, layout);
      EXPECT_NEAR(rel.x, want.x, kTol) << def.name << " cell " << i;
      EXPECT_NEAR(rel.y, want.y, kTol) << def.name << " cell " << i;
      const Engine::Vec2 p = cell->AnchoredPosition();
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // The cells are centred on the template's origin.
    EXPECT_NEAR(lo.x + hi.x, 0, kTol);
    // A sum of zero puts the midpoint at the origin: rows at 50 and -50 pass, rows at 0 and -100
    // do not.
    EXPECT_NEAR(lo.y + hi.y, 0, kTol);
  }

  Engine::Scene scene;
  Engine::Object* holder = nullptr;
};
}  // namespace

TEST_F(TemplatesPieceTemplatesTest, SquareTemplatesHaveTheirCellsAnchorAndBlockData) {
  const PieceLayout layout{100, 10, false};
  // The first piece leaves (0,0) empty; the second has an odd number of rows.
  const std::vector<PieceDef> defs{Def("CornerS_BR\t4\t0,1;1,0;1,1"), Def("Line3V\t6\t0,0;1,0;2,0")};
  const auto templates = BuildPieceTemplates(holder, defs, layout);
  ASSERT_EQ(templates.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(defs[i].name);
    ExpectTemplate(templates[i], defs[i], i, layout, "cell_empty");
  }
  EXPECT_EQ(CellImageSize(layout), Engine::Vec2(90, 90));
  // The corner's anchor (0,0) is the empty top-left of its 2×2 box, half a cell left of and
  // above the box's centre.
  const Engine::Object* anchor = templates[0]->FindChild("ColliderObject");
  // The corner's cell offsets span x 0 to 100 and y -100 to 0, so the centre is (50,-50) and
  // subtracting it moves the anchor to (-50,50).
  EXPECT_NEAR(anchor->AnchoredPosition().x, -50, kTol);
  EXPECT_NEAR(anchor->AnchoredPosition().y, 50, kTol);
  // Two cells per side make one step of 100 plus one image of 90.
  EXPECT_EQ(templates[0]->SizeDelta(), Engine::Vec2(190, 190));
}

TEST_F(TemplatesPieceTemplatesTest, SquareCellOffsetsGrowRightAndDown) {
  const PieceLayout layout{96, 6, false};
  EXPECT_EQ(CellOffset(0, 0, layout), Engine::Vec2(0, 0));
  // The step is the full cell size, 3 × 96 = 288; the gap of 6 only shrinks the image.
  EXPECT_EQ(CellOffset(0, 3, layout), Engine::Vec2(288, 0));
  EXPECT_EQ(CellOffset(2, -1, layout), Engine::Vec2(-96, -192));
}

TEST_F(TemplatesPieceTemplatesTest, HexCellsArePointyTopNeighboursOneCellApart) {
  const PieceLayout layout{100, 8, true};
  const Engine::Vec2 down = CellOffset(1, 0, layout);
  // Each row down shifts half a cell left and drops 100 × sqrt(3)/2.
  EXPECT_NEAR(down.x, -50, kTol);
  EXPECT_NEAR(down.y, -86.6025f, kTol);
  // Three columns right and two rows down: 300 - 2 × 50 = 200.
  EXPECT_NEAR(CellOffset(2, 3, layout).x, 200, kTol);
  // All six neighbour steps land one cell size away; the two diagonals that are not steps do not.
  const int steps[6][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, -1}};
  for (const auto& s : steps) EXPECT_NEAR(CellOffset(s[0], s[1], layout).Length(), 100, kTol);
  // This step reaches (-150, -86.6), about 173 away.
  EXPECT_GT(CellOffset(1, -1, layout).Length(), 150);
  // A hexagon with points up and down is 2/sqrt(3) times taller than wide.
  const Engine::Vec2 size = CellImageSize(layout);
  EXPECT_NEAR(size.x, 92, kTol);
  EXPECT_NEAR(size.y, 92 / 0.8660254f, kTol);
}

TEST_F(TemplatesPieceTemplatesTest, HexTemplateLaysTheFlowerOutAroundItsAnchor) {
  const PieceLayout layout{100, 8, true};
  const PieceDef flower = Def("Flower\t2\t0,0;0,-1;0,1;-1,-1;-1,0;1,0;1,1");
  const auto templates = BuildPieceTemplates(holder, {flower}, layout);
  ASSERT_EQ(templates.size(), 1u);
  ExpectTemplate(templates[0], flower, 0, layout, "hex_empty");
  // The centre cell is the anchor and the flower is symmetric: the anchor sits at the origin.
  const Engine::Object* anchor = templates[0]->FindChild("ColliderObject");
  // Opposite petals cancel, for example (1,1) at (50,-86.6) and (-1,-1) at (-50,86.6), so centring
  // moves nothing.
  EXPECT_NEAR(anchor->AnchoredPosition().x, 0, kTol);
  EXPECT_NEAR(anchor->AnchoredPosition().y, 0, kTol);
}

TEST_F(TemplatesPieceTemplatesTest, ACopyIsActiveAndAnchoredOnItsOwnChild) {
  const auto templates = BuildPieceTemplates(holder, {Def("Square2\t7\t0,0;0,1;1,0;1,1")}, PieceLayout{});
  ASSERT_EQ(templates.size(), 1u);
  Engine::Object* tray = Engine::Object::Create("Tray");
  Engine::Object* copy = Engine::Object::Instantiate(templates[0], tray);
  EXPECT_EQ(copy->Name(), "Square2(Clone)");
  EXPECT_TRUE(copy->ActiveInHierarchy());
  auto* block = copy->GetComponent<Block>();
  ASSERT_NE(block, nullptr);
  // The reference must follow the copy; one still aimed at the template's anchor would fail here.
  EXPECT_EQ(block->ObjectDetails.ColliderObject.Get(), copy->FindChild("ColliderObject"));
  EXPECT_EQ(block->blockProbability, 7);
  // Runs one frame first, so the four cells must also outlast a scene update.
  scene.Step(1.0 / 60.0);
  EXPECT_EQ(copy->Child(0)->ChildCount(), 4u);
}

TEST_F(TemplatesPieceTemplatesTest, NothingIsBuiltWithoutAHolder) {
  EXPECT_TRUE(BuildPieceTemplates(nullptr, {Def("Single\t1\t0,0")}, PieceLayout{}).empty());
  // The piece itself parses, so the single error comes from the null holder.
  EXPECT_EQ(TakeErrors().size(), 1u);
}

}  // namespace Zorvik::Plenthor::Content::Testing
