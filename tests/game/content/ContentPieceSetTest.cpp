/*
 * Tests the reader of piece sets on the two shipped files and on short texts held in memory. The
 * shipped square set is compared with shapes generated here, and the hexagon set is walked cell by
 * cell to see that each piece hangs together. The texts show what the reader tolerates, what it
 * refuses and that one bad line does not cost the others. As errors collect in a log that
 * TakeErrors empties, each test takes them before it parses something else whose errors it counts.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "game/content/AssetPath.h"
#include "game/content/PieceSet.h"
#include "tests/game/content/ContentTestSupport.h"

namespace Zorvik::Plenthor::Content::Testing {
namespace {
using Shape = std::vector<BlockShapeDetails>;

class ContentPieceSetTest : public ::testing::Test {};

// The square cells of a w × h rectangle.
Shape Rect(int rows, int columns) {
  // Cells are {row, column} offsets counted from 0, listed row by row: Rect(1, 3) gives {0,0},
  // {0,1}, {0,2}.
  Shape s;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) s.push_back({r, c});
  return s;
}

// The 2×2 (arm 2) or 3×3 (arm 3) box with only the row and column through one corner.
Shape Corner(int arm, bool top, bool left) {
  Shape s;
  // The corner's row and column are each the first or the last of the box. Corner(3, false, true)
  // has edge row 2 and edge column 0, giving {0,0}, {1,0}, {2,0}, {2,1}, {2,2}: five cells, as the
  // shared corner is added once.
  const int edgeRow = top ? 0 : arm - 1, edgeColumn = left ? 0 : arm - 1;
  for (int r = 0; r < arm; ++r)
    for (int c = 0; c < arm; ++c)
      if (r == edgeRow || c == edgeColumn) s.push_back({r, c});
  return s;
}

// Builds 19 shapes: the single cell, four lengths of line in two directions (8), two full squares,
// and four corners in each of two sizes (8). The square-set test relies on that count.
std::vector<ShapeKey> ClassicShapes() {
  std::vector<Shape> shapes{Rect(1, 1)};
  for (int n = 2; n <= 5; ++n) {
    shapes.push_back(Rect(1, n));
    shapes.push_back(Rect(n, 1));
  }
  shapes.push_back(Rect(2, 2));
  shapes.push_back(Rect(3, 3));
  for (int arm : {2, 3})
    for (bool top : {true, false})
      for (bool left : {true, false}) shapes.push_back(Corner(arm, top, left));
  std::vector<ShapeKey> keys;
  for (const auto& s : shapes) keys.push_back(Normalized(s));
  return keys;
}

bool HexNeighbours(const BlockShapeDetails& a, const BlockShapeDetails& b) {
  // Six of the eight surrounding offsets are neighbours: the four straight steps and the diagonal
  // where row and column change alike. {0,0} and {1,1} touch, but {0,1} and {1,0} differ by (1,
  // -1) and do not.
  const int dr = b.rowID - a.rowID, dc = b.columnId - a.columnId;
  return (dr == 0 && (dc == 1 || dc == -1)) || (dc == 0 && (dr == 1 || dr == -1)) || (dr == 1 && dc == 1) ||
         (dr == -1 && dc == -1);
}

// Flood fill from the first cell; the piece is connected if the fill reaches every cell. The list
// must not be empty, since cell 0 is marked without a check.
bool HexConnected(const Shape& cells) {
  std::vector<bool> seen(cells.size(), false);
  std::vector<std::size_t> todo{0};
  seen[0] = true;
  std::size_t reached = 1;
  while (!todo.empty()) {
    const std::size_t at = todo.back();
    todo.pop_back();
    // A cell is marked seen when it is queued, not when it is visited, so one with several
    // neighbours is still counted once.
    for (std::size_t j = 0; j < cells.size(); ++j)
      if (!seen[j] && HexNeighbours(cells[at], cells[j])) seen[j] = true, ++reached, todo.push_back(j);
  }
  return reached == cells.size();
}

void ExpectSoundSet(const std::vector<PieceDef>& set) {
  std::set<std::string> names;
  for (const auto& p : set) {
    EXPECT_TRUE(names.insert(p.name).second) << "name used twice: " << p.name;
    // Stricter than the reader, which accepts a weight of 0: a shipped piece must have some
    // weight.
    EXPECT_GT(p.weight, 0) << p.name;
    EXPECT_FALSE(p.cells.empty()) << p.name;
  }
}
}  // namespace

TEST_F(ContentPieceSetTest, ShippedSetsReadWithoutErrorsAndHaveUniqueNamesAndPositiveWeights) {
  const auto square = LoadPieceSet(AssetPath("pieces_square.tsv"));
  const auto hex = LoadPieceSet(AssetPath("pieces_hex.tsv"));
  EXPECT_EQ(Joined(TakeErrors()), "");
  EXPECT_GE(square.size(), 25u);
  EXPECT_GE(hex.size(), 16u);
  EXPECT_LE(hex.size(), 22u);
  ExpectSoundSet(square);
  ExpectSoundSet(hex);
}

TEST_F(ContentPieceSetTest, SquareSetStartsWithTheNineteenClassicShapesAndAddsOthers) {
  const auto square = LoadPieceSet(AssetPath("pieces_square.tsv"));
  ASSERT_GE(square.size(), 25u);
  // Multisets keep repeats, so a shape that occurs twice shows up as a count of 2 instead of
  // vanishing.
  std::multiset<ShapeKey> expected, first19, extras;
  for (const auto& s : ClassicShapes()) expected.insert(s);
  ASSERT_EQ(expected.size(), 19u);
  // The first 19 pieces may come in any order among themselves, but a classic shape placed after
  // them fails the test. Shapes are compared by their normalized key.
  for (std::size_t i = 0; i < square.size(); ++i) (i < 19 ? first19 : extras).insert(Normalized(square[i].cells));
  EXPECT_EQ(first19, expected);
  // Each extra is a new shape: none repeats a classic one or another extra.
  for (const auto& s : extras) {
    EXPECT_EQ(expected.count(s), 0u);
    EXPECT_EQ(extras.count(s), 1u);
  }
  EXPECT_GE(extras.size(), 6u);
}

TEST_F(ContentPieceSetTest, EveryHexPieceIsConnectedByHexStepsAndOccupiesItsAnchor) {
  const auto hex = LoadPieceSet(AssetPath("pieces_hex.tsv"));
  ASSERT_FALSE(hex.empty());
  std::set<ShapeKey> shapes;
  for (const auto& p : hex) {
    EXPECT_TRUE(HexConnected(p.cells)) << p.name;
    // The anchor is the offset {0,0}, and it must be one of the piece's own cells.
    EXPECT_NE(std::find(p.cells.begin(), p.cells.end(), BlockShapeDetails{0, 0}), p.cells.end()) << p.name;
    EXPECT_TRUE(shapes.insert(Normalized(p.cells)).second) << "shape repeated: " << p.name;
  }
  // The hexagon flower: a centre and its six neighbours.
  EXPECT_TRUE(std::any_of(hex.begin(), hex.end(), [](const PieceDef& p) { return p.cells.size() == 7; }));
}

TEST_F(ContentPieceSetTest, ReadsNameWeightCellsAndSpanAndToleratesLayoutNoise) {
  // The noise covers a byte order mark, both kinds of line ending, a blank line, an indented
  // comment, spaces around fields and numbers, a trailing tab and a last line without a newline.
  const std::string text =
      "\xEF\xBB\xBF# comment\r\n"
      "name\tweight\tcells\r\n"
      "\r\n"
      "  # indented comment\n"
      "Hook\t 0 \t -1,0 ; 0,0;0,2\t\n"
      "Dot\t1000\t0,0";
  const auto set = ParsePieceSet(text, "t.tsv");
  EXPECT_EQ(Joined(TakeErrors()), "");
  ASSERT_EQ(set.size(), 2u);
  EXPECT_EQ(set[0].name, "Hook");
  // 0 and 1000 are the ends of the accepted weights; the bad-line test shows -1 and 1001 refused.
  EXPECT_EQ(set[0].weight, 0);
  // Cells keep their file order and their offsets, so a negative row is not shifted to 0.
  EXPECT_EQ(set[0].cells, (Shape{{-1, 0}, {0, 0}, {0, 2}}));
  // The span runs from the lowest to the highest offset, gaps included: rows -1 to 0 make 2, and
  // columns 0 to 2 make 3 although column 1 is empty.
  EXPECT_EQ(set[0].rows, 2);
  EXPECT_EQ(set[0].columns, 3);
  EXPECT_EQ(set[1].weight, 1000);
  EXPECT_EQ(set[1].rows, 1);
  EXPECT_EQ(set[1].columns, 1);
}

TEST_F(ContentPieceSetTest, RefusesEachBadLineNamingFileLineAndPiece) {
  struct Case {
    const char* line;
    const char* name;  // expected in the error line, if the line has one
  };
  const Case cases[] = {
      {"\t3\t0,0", ""},                 // no name
      {"Good\t2\t0,1", "Good"},         // name taken by the line before
      {"Bad/Name\t1\t0,0", "Bad/Name"}, // would break object paths
      {"Sp ace\t1\t0,0", "Sp ace"},
      {"W1\tabc\t0,0", "W1"},
      {"W2\t-1\t0,0", "W2"},
      {"W3\t2.5\t0,0", "W3"},
      {"W4\t1001\t0,0", "W4"},
      {"W5\t99999999999999\t0,0", "W5"},
      {"W6\t\t0,0", "W6"},
      {"C1\t1", "C1"},                  // no cells field
      {"C2\t1\t ", "C2"},
      {"C3\t1\t0;0", "C3"},
      {"C4\t1\ta,b", "C4"},
      {"C5\t1\t0,0,0", "C5"},
      {"C6\t1\t0,", "C6"},
      {"C7\t1\t0,0;", "C7"},
      {"C8\t1\t0,0;1,0;0,0", "C8"},     // a cell twice
      {"C9\t1\t10,0", "C9"},            // beyond any board
      {"F1\t1\t0,0\textra", "F1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string text = std::string("name\tweight\tcells\nGood\t1\t0,0\n") + c.line + "\nAfter\t1\t0,0\n";
    const auto set = ParsePieceSet(text, "bad.tsv");
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u) << Joined(errors);
    EXPECT_NE(errors[0].find("bad.tsv:3:"), std::string::npos) << errors[0];
    // The piece name is expected in quotes; for the case without a name that means an empty pair
    // of quotes.
    EXPECT_NE(errors[0].find(std::string("\"") + c.name + "\""), std::string::npos) << errors[0];
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(set[0].name, "Good");
    // A weight of 1 shows that the first Good was kept and the later one, with weight 2, refused.
    EXPECT_EQ(set[0].weight, 1);
    EXPECT_EQ(set[1].name, "After");
  }
}

TEST_F(ContentPieceSetTest, AFileWithoutHeaderIsReadWithAnErrorLine) {
  const auto set = ParsePieceSet("# shapes\nSolo\t2\t0,0\n", "nohead.tsv");
  const auto errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("nohead.tsv:2:"), std::string::npos);
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(set[0].name, "Solo");
}

TEST_F(ContentPieceSetTest, AMissingOrEmptySetGivesNothingWithAnErrorLine) {
  EXPECT_TRUE(LoadPieceSet(AssetPath("no_such_pieces.tsv")).empty());
  EXPECT_NE(Joined(TakeErrors()).find("no_such_pieces.tsv"), std::string::npos);
  EXPECT_TRUE(ParsePieceSet("", "empty.tsv").empty());
  EXPECT_TRUE(ParsePieceSet("name\tweight\tcells\n", "empty.tsv").empty());
  // Only the missing file is logged. An empty text or a lone header gives an empty set without an
  // error, so a caller has to check for emptiness itself.
  EXPECT_TRUE(TakeErrors().empty());
}

}  // namespace Zorvik::Plenthor::Content::Testing
