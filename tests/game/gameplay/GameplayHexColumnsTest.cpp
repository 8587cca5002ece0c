// The hexagonal board's lines are its two slanted families and its rows; the square board's
// columns are never examined there. On a small hand-built board whose grid column is full but
// is no slanted line, the square rules clear it and the hexagonal ones do not.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/game/board/PlayScreenFixture.h"

namespace Zorvik::Plenthor::Testing {
namespace {

struct ColumnCase {
  const char* name;
  GameMode mode;
  std::vector<RowColumnData> slanted;  // column1List
  bool cleared;
};

void PrintTo(const ColumnCase& c, std::ostream* os) { *os << c.name; }

class GameplayHexColumns : public PlayScreenFixture, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(GameplayHexColumns, AFullGridColumnIsALineOnlyWhereTheRulesSayIt) {
  const ColumnCase& cc = GetParam();
  ScreenOptions o;
  o.mode = cc.mode;
  o.cells = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
  Build(o);
  play->column1List = cc.slanted;
  Frames(1);
  for (int r = 0; r < 3; ++r) {
    BlockData* d = board->FindBlock(r, 0);
    ASSERT_NE(d, nullptr);
    d->isFilled = true;
    d->block->SetSprite("cell-red");
    d->block->SetColor({0.8f, 0.1f, 0.1f, 1});
  }
  play->StartRoutine(play->CheckForRowColumn(), "CheckForRowColumn");
  Frames(10);
  EXPECT_FALSE(play->IsClearRunning());
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(board->FindBlock(r, 0)->isFilled, !cc.cleared) << r;
    EXPECT_EQ(board->FindBlock(r, 0)->block->GetSprite(), cc.cleared ? "cell-empty" : "cell-red") << r;
    EXPECT_FALSE(board->FindBlock(r, 1)->isFilled) << r;
  }
  EXPECT_EQ(play->Score, cc.cleared ? 100 : 0);
}

const ColumnCase kColumnCases[] = {
    {"SquareRulesClearIt", GameMode::classic, {}, true},
    {"HexagonalRulesDoNotExamineIt", GameMode::hexa, {}, false},
    {"HexagonalRulesClearItAsASlantedLine", GameMode::hexa, {{0, 1, 0, 0, 2, 0}}, true},
};

INSTANTIATE_TEST_SUITE_P(Boards, GameplayHexColumns, ::testing::ValuesIn(kColumnCases),
                         [](const ::testing::TestParamInfo<ColumnCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace Zorvik::Plenthor::Testing
