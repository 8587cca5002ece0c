// The boards' shapes and the hexagonal board's slanted lines, and the refusal of lines that could
// not be walked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/content/BoardGrid.h"

namespace Zorvik::Plenthor::Content {
namespace {

using Cell = std::pair<int, int>;

// The positions a line visits, walked as the clear sequence walks it (bounded, for a broken line).
std::vector<Cell> Walk(const RowColumnData& line) {
  std::vector<Cell> out;
  int r = line.RowStartIndex, c = line.columnStartIndex;
  while (r <= line.rowLastElement && c <= line.columnLastElement && out.size() < 100) {
    out.emplace_back(r, c);
    r += line.AddtoRow;
    c += line.AddtoColumn;
  }
  return out;
}

TEST(ScreensBoardGrid, HexagonalBoardKeepsTheSixtyOnePositionsNearTheDiagonal) {
  const BoardGrid hex = BoardGrid::Hexagonal(9);
  EXPECT_EQ(hex.Rows(), 9);
  EXPECT_EQ(hex.Columns(), 9);
  EXPECT_EQ(hex.CellCount(), 61);
  for (int r = -1; r <= 9; ++r)
    for (int c = -1; c <= 9; ++c) {
      const bool inside = r >= 0 && r < 9 && c >= 0 && c < 9 && std::abs(r - c) <= 4;
      EXPECT_EQ(hex.Has(r, c), inside) << r << "," << c;
    }
  const BoardGrid square = BoardGrid::Square(10);
  EXPECT_EQ(square.CellCount(), 100);
  EXPECT_TRUE(square.Has(9, 0));
  EXPECT_FALSE(square.Has(10, 0));
  EXPECT_FALSE(square.Has(0, -1));
}

TEST(ScreensBoardGrid, EachLineFamilyCoversEveryHexCellOnce) {
  const BoardGrid hex = BoardGrid::Hexagonal(9);
  struct Family {
    int rowStep, columnStep;
  };
  for (const Family f : {Family{1, 0}, Family{1, 1}, Family{0, 1}}) {
    SCOPED_TRACE(std::to_string(f.rowStep) + "," + std::to_string(f.columnStep));
    const std::vector<RowColumnData> lines = hex.LinesAlong(f.rowStep, f.columnStep);
    ASSERT_EQ(lines.size(), 9u);
    std::map<Cell, int> visits;
    for (const RowColumnData& line : lines) {
      EXPECT_EQ(line.AddtoRow, f.rowStep);
      EXPECT_EQ(line.AddtoColumn, f.columnStep);
      EXPECT_EQ(hex.LineProblem(line), "") << BoardGrid::Describe(line);
      const std::vector<Cell> walked = Walk(line);
      ASSERT_FALSE(walked.empty());
      EXPECT_EQ(walked.back(), Cell(line.rowLastElement, line.columnLastElement));
      // Nothing before the first cell or after the last: each line is a whole run of the board.
      EXPECT_FALSE(hex.Has(line.RowStartIndex - f.rowStep, line.columnStartIndex - f.columnStep));
      EXPECT_FALSE(hex.Has(line.rowLastElement + f.rowStep, line.columnLastElement + f.columnStep));
      for (const Cell& p : walked) {
        EXPECT_TRUE(hex.Has(p.first, p.second)) << p.first << "," << p.second;
        ++visits[p];
      }
    }
    EXPECT_EQ(visits.size(), 61u);
    for (const auto& [cell, n] : visits) EXPECT_EQ(n, 1) << cell.first << "," << cell.second;
  }
}

TEST(ScreensBoardGrid, ColumnLinesRunDownTheirColumnFromItsFirstRow) {
  const std::vector<RowColumnData> columns = BoardGrid::Hexagonal(9).LinesAlong(1, 0);
  ASSERT_EQ(columns.size(), 9u);
  for (int c = 0; c < 9; ++c) {
    const RowColumnData& line = columns[static_cast<std::size_t>(c)];
    EXPECT_EQ(line.columnStartIndex, c);
    EXPECT_EQ(line.columnLastElement, c);
    EXPECT_EQ(line.RowStartIndex, std::max(0, c - 4));
    EXPECT_EQ(line.rowLastElement, std::min(8, c + 4));
  }
  // The diagonal c − r = 0 is the board's longest line, corner to corner.
  bool found = false;
  for (const RowColumnData& line : BoardGrid::Hexagonal(9).LinesAlong(1, 1))
    if (line.RowStartIndex == 0 && line.columnStartIndex == 0) {
      found = true;
      EXPECT_EQ(line.rowLastElement, 8);
      EXPECT_EQ(line.columnLastElement, 8);
    }
  EXPECT_TRUE(found);
}

struct BadLine {
  const char* what;
  RowColumnData line;
  const char* problem;
};

TEST(ScreensBoardGrid, LinesThatCannotBeWalkedAreRefusedWithTheirNameInTheLog) {
  const BadLine cases[] = {
      {"backwards", {8, -1, 4, 0, 8, 4}, "steps backwards"},
      {"standing still", {0, 0, 0, 0, 4, 4}, "does not step"},
      {"start outside", {-1, 1, 0, 0, 4, 0}, "starts outside the grid"},
      {"start off the board", {0, 1, 5, 0, 8, 5}, "holds no cell"},
      {"through the edge", {4, 1, 4, 0, 12, 4}, "leaves the grid at (9, 4)"},
      {"end before start", {4, 1, 4, 0, 2, 4}, "ends before it starts"},
      {"end off its way", {0, 1, 0, 1, 4, 2}, "but its walk ends at (2, 2)"},
  };
  const BoardGrid hex = BoardGrid::Hexagonal(9);
  const RowColumnData good = hex.LinesAlong(1, 0).front();
  for (const BadLine& bad : cases) {
    SCOPED_TRACE(bad.what);
    Engine::Log::SetEcho(false);
    Engine::Log::Clear();
    EXPECT_NE(hex.LineProblem(bad.line).find(bad.problem), std::string::npos) << hex.LineProblem(bad.line);
    const std::vector<RowColumnData> kept = hex.SoundLines({good, bad.line, good}, "UIScreens/Test column2List");
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].columnStartIndex, good.columnStartIndex);
    const std::vector<Engine::LogLine> lines = Engine::Log::Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, Engine::LogLevel::Error);
    EXPECT_NE(lines[0].text.find("UIScreens/Test column2List: line 1 " + BoardGrid::Describe(bad.line)),
              std::string::npos)
        << lines[0].text;
    EXPECT_NE(lines[0].text.find(bad.problem), std::string::npos) << lines[0].text;
  }
}

TEST(ScreensBoardGrid, ExtremeStepsEndTheWalkAtTheGridEdge) {
  // Steps and bounds as large as an int holds must not wrap around into the grid again.
  const BoardGrid square = BoardGrid::Square(10);
  const int big = std::numeric_limits<int>::max();
  EXPECT_NE(square.LineProblem({0, big, 0, 0, big, 0}).find("leaves the grid"), std::string::npos);
  EXPECT_EQ(square.LineProblem({0, big, 0, 0, 0, 0}), "");  // one cell, then past its last row
  EXPECT_NE(square.LineProblem({0, 0, 0, 1, 0, big}).find("leaves the grid at (0, 10)"), std::string::npos);
}

}  // namespace
}  // namespace Zorvik::Plenthor::Content
