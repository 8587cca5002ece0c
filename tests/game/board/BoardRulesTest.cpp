// The board's rules on their own, without a scene: the boards' shapes, which lines are full after a
// placement, whether a piece fits, the hexagonal board's slanted lines and the refusal of lines
// that could not be walked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/board/BoardRules.h"

namespace Zorvik::Plenthor {
namespace {

using Cell = std::pair<int, int>;

// The positions a line visits, walked as the clear sequence walks it (bounded, for a broken line).
std::vector<Cell> Walk(const RowColumnData& line) {
  // Both bounds are tested with <= only, so the walk ends by itself only if a step carries it past
  // a last row or column. A line that stands still or steps backwards may never do that, which is
  // why the length is capped at 100.
  std::vector<Cell> out;
  int r = line.RowStartIndex, c = line.columnStartIndex;
  while (r <= line.rowLastElement && c <= line.columnLastElement && out.size() < 100) {
    out.emplace_back(r, c);
    r += line.AddtoRow;
    c += line.AddtoColumn;
  }
  return out;
}

TEST(BoardRules, HexagonalBoardKeepsTheSixtyOnePositionsNearTheDiagonal) {
  const BoardRules hex = BoardRules::Hexagonal(9);
  EXPECT_EQ(hex.Rows(), 9);
  EXPECT_EQ(hex.Columns(), 9);
  EXPECT_EQ(hex.CellCount(), 61);
  // Runs from -1 to 9 to probe one ring outside the grid as well. Inside it the rows hold 5, 6, 7,
  // 8, 9, 8, 7, 6 and 5 cells, 61 together.
  for (int r = -1; r <= 9; ++r)
    for (int c = -1; c <= 9; ++c) {
      const bool inside = r >= 0 && r < 9 && c >= 0 && c < 9 && std::abs(r - c) <= 4;
      EXPECT_EQ(hex.Has(r, c), inside) << r << "," << c;
    }
  const BoardRules square = BoardRules::Square(10);
  EXPECT_EQ(square.CellCount(), 100);
  EXPECT_TRUE(square.Has(9, 0));
  EXPECT_FALSE(square.Has(10, 0));
  EXPECT_FALSE(square.Has(0, -1));
}

TEST(BoardRules, EachLineFamilyCoversEveryHexCellOnce) {
  const BoardRules hex = BoardRules::Hexagonal(9);
  struct Family {
    int rowStep, columnStep;
  };
  // The steps are (row, column): down a column, along a diagonal, along a row. Each family has 9
  // lines; for the diagonals that is one for every c - r from -4 to 4.
  for (const Family f : {Family{1, 0}, Family{1, 1}, Family{0, 1}}) {
    SCOPED_TRACE(std::to_string(f.rowStep) + "," + std::to_string(f.columnStep));
    const std::vector<RowColumnData> lines = hex.LinesAlong(f.rowStep, f.columnStep);
    ASSERT_EQ(lines.size(), 9u);
    std::map<Cell, int> visits;
    for (const RowColumnData& line : lines) {
      EXPECT_EQ(line.AddtoRow, f.rowStep);
      EXPECT_EQ(line.AddtoColumn, f.columnStep);
      EXPECT_EQ(hex.LineProblem(line), "") << BoardRules::Describe(line);
      const std::vector<Cell> walked = Walk(line);
      ASSERT_FALSE(walked.empty());
      // The stated last element must be the cell the walk really stops on, not just a bound that
      // it passes.
      EXPECT_EQ(walked.back(), Cell(line.rowLastElement, line.columnLastElement));
      // Nothing before the first cell or after the last: each line is a whole run of the board.
      EXPECT_FALSE(hex.Has(line.RowStartIndex - f.rowStep, line.columnStartIndex - f.columnStep));
      EXPECT_FALSE(hex.Has(line.rowLastElement + f.rowStep, line.columnLastElement + f.columnStep));
      for (const Cell& p : walked) {
        EXPECT_TRUE(hex.Has(p.first, p.second)) << p.first << "," << p.second;
        ++visits[p];
      }
    }
    // 61 distinct cells, each visited once, means that the family splits the board with no gap and
    // no overlap.
    EXPECT_EQ(visits.size(), 61u);
    for (const auto& [cell, n] : visits) EXPECT_EQ(n, 1) << cell.first << "," << cell.second;
  }
}

TEST(BoardRules, ColumnLinesRunDownTheirColumnFromItsFirstRow) {
  const std::vector<RowColumnData> columns = BoardRules::Hexagonal(9).LinesAlong(1, 0);
  ASSERT_EQ(columns.size(), 9u);
  for (int c = 0; c < 9; ++c) {
    const RowColumnData& line = columns[static_cast<std::size_t>(c)];
    EXPECT_EQ(line.columnStartIndex, c);
    EXPECT_EQ(line.columnLastElement, c);
    // A cell needs |r - c| <= 4 and a row from 0 to 8. Column 6, for example, starts at row max(0,
    // 2) = 2 and ends at row min(8, 10) = 8.
    EXPECT_EQ(line.RowStartIndex, std::max(0, c - 4));
    EXPECT_EQ(line.rowLastElement, std::min(8, c + 4));
  }
  // The diagonal c − r = 0 is the board's longest line, corner to corner.
  bool found = false;
  for (const RowColumnData& line : BoardRules::Hexagonal(9).LinesAlong(1, 1))
    if (line.RowStartIndex == 0 && line.columnStartIndex == 0) {
      found = true;
      EXPECT_EQ(line.rowLastElement, 8);
      EXPECT_EQ(line.columnLastElement, 8);
    }
  EXPECT_TRUE(found);
}

// One line that must be refused, with a part of the message expected for it. The line's values are
// start row, row step, start column, column step, last row and last column, so {4, 1, 4, 0, 12, 4}
// runs down column 4 from row 4 and leaves the grid at row 9.
struct BadLine {
  const char* what;
  RowColumnData line;
  const char* problem;
};

TEST(BoardRules, LinesThatCannotBeWalkedAreRefusedWithTheirNameInTheLog) {
  const BadLine cases[] = {
      {"backwards", {8, -1, 4, 0, 8, 4}, "steps backwards"},
      {"standing still", {0, 0, 0, 0, 4, 4}, "does not step"},
      {"start outside", {-1, 1, 0, 0, 4, 0}, "starts outside the grid"},
      {"start off the board", {0, 1, 5, 0, 8, 5}, "holds no cell"},
      {"through the edge", {4, 1, 4, 0, 12, 4}, "leaves the grid at (9, 4)"},
      {"end before start", {4, 1, 4, 0, 2, 4}, "ends before it starts"},
      {"end off its way", {0, 1, 0, 1, 4, 2}, "but its walk ends at (2, 2)"},
  };
  const BoardRules hex = BoardRules::Hexagonal(9);
  const RowColumnData good = hex.LinesAlong(1, 0).front();
  for (const BadLine& bad : cases) {
    SCOPED_TRACE(bad.what);
    Engine::Log::SetEcho(false);
    // Cleared for each case, because the check below expects exactly one entry. It also covers the
    // direct LineProblem calls, which must report through their return value and log nothing.
    Engine::Log::Clear();
    EXPECT_NE(hex.LineProblem(bad.line).find(bad.problem), std::string::npos) << hex.LineProblem(bad.line);
    const std::vector<RowColumnData> kept = hex.SoundLines({good, bad.line, good}, "UIScreens/Test column2List");
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].columnStartIndex, good.columnStartIndex);
    const std::vector<Engine::LogLine> lines = Engine::Log::Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, Engine::LogLevel::Error);
    EXPECT_NE(lines[0].text.find("UIScreens/Test column2List: line 1 " + BoardRules::Describe(bad.line)),
              std::string::npos)
        << lines[0].text;
    EXPECT_NE(lines[0].text.find(bad.problem), std::string::npos) << lines[0].text;
  }
}

TEST(BoardRules, ExtremeStepsEndTheWalkAtTheGridEdge) {
  // Steps and bounds as large as an int holds must not wrap around into the grid again.
  const BoardRules square = BoardRules::Square(10);
  const int big = std::numeric_limits<int>::max();
  // The second position is row `big`, which is within the line's own last row but outside the
  // grid. The next line has last row 0 instead, so the same step simply ends it after one cell.
  EXPECT_NE(square.LineProblem({0, big, 0, 0, big, 0}).find("leaves the grid"), std::string::npos);
  EXPECT_EQ(square.LineProblem({0, big, 0, 0, 0, 0}), "");  // one cell, then past its last row
  EXPECT_NE(square.LineProblem({0, 0, 0, 1, 0, big}).find("leaves the grid at (0, 10)"), std::string::npos);
}


// --- full lines: a pure table over small boards ---

using Position = std::pair<int, int>;

// One board with its filled cells and the full lines expected from it. The order of `full`
// matters, both between the lines and within each one, as the test compares it whole.
struct LineCase {
  const char* name;
  BoardRules rules;
  std::vector<Position> filled;
  // Each full line as its kind and its cells in the order the clear visits them.
  std::vector<std::pair<BoardRules::LineKind, std::vector<Position>>> full;
};

// Lists the cells of a rows × columns grid row by row, leaving out the positions in `without`,
// which become holes in the board.
std::vector<BoardRules::Cell> Grid(int rows, int columns, const std::vector<Position>& without = {}) {
  std::vector<BoardRules::Cell> cells;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (std::find(without.begin(), without.end(), Position{r, c}) == without.end()) cells.push_back({r, c});
  return cells;
}

std::vector<LineCase> LineCases() {
  using K = BoardRules::LineKind;
  // Used for a slanted line from the lowest to the highest int. Stepping one row at a time from
  // `lo` would take 2147483648 steps to reach row 0, yet only its three cells on the board may
  // come back.
  const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  const BoardRules square3 = BoardRules::Square(3);
  // A 3 × 2 grid column that is one slanted line of a hexagonal board.
  const BoardRules slanted(3, 2, true, Grid(3, 2), {{{0, 1, 0, 0, 2, 0}}});
  // Columns are expected before rows, and a cell where two full lines cross appears in both. On a
  // hexagonal board a filled grid column counts only if it was passed in as a slanted line, while
  // rows still count by themselves. A hole doesn't keep a line from being full: row 1 without (1,
  // 1) needs just its two cells.
  return {
      {"EmptyBoardHasNone", square3, {}, {}},
      {"AlmostFullRowIsNotFull", square3, {{1, 0}, {1, 1}}, {}},
      {"FullRow", square3, {{1, 0}, {1, 1}, {1, 2}}, {{K::row, {{1, 0}, {1, 1}, {1, 2}}}}},
      {"FullColumn", square3, {{0, 2}, {1, 2}, {2, 2}}, {{K::column, {{0, 2}, {1, 2}, {2, 2}}}}},
      {"CrossingLinesColumnsFirst",
       square3,
       {{0, 1}, {1, 1}, {2, 1}, {2, 0}, {2, 2}},
       {{K::column, {{0, 1}, {1, 1}, {2, 1}}}, {K::row, {{2, 0}, {2, 1}, {2, 2}}}}},
      {"PositionWithoutACellIsSteppedOver",
       BoardRules(3, 3, false, Grid(3, 3, {{1, 1}})),
       {{1, 0}, {1, 2}},
       {{K::row, {{1, 0}, {1, 2}}}}},
      {"HexagonalBoardHasNoGridColumns", BoardRules(3, 2, true, Grid(3, 2)), {{0, 0}, {1, 0}, {2, 0}}, {}},
      {"HexagonalSlantedLine", slanted, {{0, 0}, {1, 0}, {2, 0}}, {{K::slanted, {{0, 0}, {1, 0}, {2, 0}}}}},
      {"HexagonalRowsStayLines", slanted, {{2, 0}, {2, 1}}, {{K::row, {{2, 0}, {2, 1}}}}},
      {"SlantedLineFromFarOutsideIsWalkedToItsCells",
       BoardRules(3, 2, true, Grid(3, 2), {{{lo, 1, 1, 0, hi, 1}}}),
       {{0, 1}, {1, 1}, {2, 1}},
       {{K::slanted, {{0, 1}, {1, 1}, {2, 1}}}}},
      {"DiagonalOfTheHexagon",
       BoardRules::Hexagonal(5),
       {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}},
       {{K::slanted, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}}}},
  };
}

class BoardRulesLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(BoardRulesLines, FindsExactlyTheFullLinesInOrder) {
  const LineCase& lc = GetParam();
  std::vector<char> filled(lc.rules.Cells().size(), 0);
  for (const Position& p : lc.filled) {
    // A position without a cell gives -1, which would become a huge index in the cast below, so a
    // mistyped case stops here.
    const int i = lc.rules.IndexOf(p.first, p.second);
    ASSERT_GE(i, 0) << p.first << "," << p.second;
    filled[static_cast<std::size_t>(i)] = 1;
  }
  std::vector<int> full;
  // The callback gets a cell's index in Cells(), and `full` receives indices into Lines(). Both
  // are turned back into positions below, so that a failure can be compared with the table.
  lc.rules.FullLines([&](std::size_t i) { return filled[i] != 0; }, full);
  std::vector<std::pair<BoardRules::LineKind, std::vector<Position>>> got;
  for (const int l : full) {
    const BoardRules::Line& line = lc.rules.Lines()[static_cast<std::size_t>(l)];
    std::vector<Position> cells;
    for (const int i : line.cells) {
      const BoardRules::Cell& cell = lc.rules.Cells()[static_cast<std::size_t>(i)];
      cells.emplace_back(cell.row, cell.column);
    }
    got.emplace_back(line.kind, cells);
  }
  EXPECT_EQ(got, lc.full);
}

// The case name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores only.
INSTANTIATE_TEST_SUITE_P(Boards, BoardRulesLines, ::testing::ValuesIn(LineCases()),
                         [](const ::testing::TestParamInfo<LineCase>& p) { return std::string(p.param.name); });

// A piece placed with its anchor at a position. Offsets are (row, column) from there: anchor (2,
// 0) with offset (0, 2) lands on the filled (2, 2).
struct FitCase {
  const char* name;
  Position anchor;
  BoardRules::Offsets offsets;
  bool fits;
};

TEST(BoardRules, APieceFitsWhenItsAnchorAndEveryCellUnderItAreEmpty) {
  // A 4 × 4 board without (0, 3), with (2, 2) filled.
  const BoardRules rules(4, 4, false, Grid(4, 4, {{0, 3}}));
  std::vector<char> filled(rules.Cells().size(), 0);
  filled[static_cast<std::size_t>(rules.IndexOf(2, 2))] = 1;
  // Captures `filled` by reference, so the refill further down is seen through the same callback.
  const auto filledAt = [&](std::size_t i) { return filled[i] != 0; };
  const int hi = std::numeric_limits<int>::max();
  const FitCase cases[] = {
      {"single on an empty cell", {0, 0}, {{0, 0}}, true},
      {"anchor filled", {2, 2}, {{0, 0}}, false},
      {"anchor off the board", {4, 0}, {{0, 0}}, false},
      {"offset onto a filled cell", {2, 0}, {{0, 0}, {0, 1}, {0, 2}}, false},
      {"offset onto a position without a cell", {0, 1}, {{0, 0}, {0, 1}, {0, 2}}, false},
      {"offset past the edge", {3, 3}, {{0, 0}, {1, 0}}, false},
      {"offset beyond what an int holds", {3, 3}, {{0, 0}, {hi, hi}}, false},
      {"square around the filled cell", {0, 0}, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, true},
  };
  for (const FitCase& fc : cases) {
    SCOPED_TRACE(fc.name);
    std::vector<int> out;
    // For the anchor (4, 0) IndexOf finds no cell, and its -1 goes straight into Fits, which has
    // to answer false and not use it as an index.
    const bool fits = rules.Fits(filledAt, rules.IndexOf(fc.anchor.first, fc.anchor.second), fc.offsets, &out);
    EXPECT_EQ(fits, fc.fits);
    if (fits) {
      EXPECT_EQ(out.size(), fc.offsets.size());
    }
  }
  // Filled everywhere but under a 2 × 2 square: only that square takes it.
  std::fill(filled.begin(), filled.end(), 1);
  for (const Position& p : {Position{2, 0}, Position{2, 1}, Position{3, 0}, Position{3, 1}})
    filled[static_cast<std::size_t>(rules.IndexOf(p.first, p.second))] = 0;
  // The free cells are rows 2 and 3 of columns 0 and 1. The square fits with its anchor at (2, 0),
  // while three cells in a row need a third free column.
  EXPECT_TRUE(rules.FitsAnywhere(filledAt, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
  EXPECT_FALSE(rules.FitsAnywhere(filledAt, {{0, 0}, {0, 1}, {0, 2}}));
}

TEST(BoardRules, CellsAreFoundOnBoardsOfAnyExtent) {
  // Two cells far apart make a box too large for a table; they are found all the same.
  const int hi = std::numeric_limits<int>::max();
  // The cells lie outside the stated 1 × 1 size and are still found. (0, 0) is listed twice, at
  // indices 0 and 2.
  const BoardRules wide(1, 1, false, {{0, 0}, {hi, hi}, {0, 0}});
  EXPECT_EQ(wide.IndexOf(0, 0), 0);  // the first cell at a position is the one found there
  EXPECT_EQ(wide.IndexOf(hi, hi), 1);
  EXPECT_EQ(wide.IndexOf(1, 0), -1);
  // The cast comes before the addition because hi + 1 would overflow in int; a row beyond int's
  // range is simply not found.
  EXPECT_EQ(wide.IndexOf(static_cast<long long>(hi) + 1, 0), -1);
}

}  // namespace
}  // namespace Zorvik::Plenthor
