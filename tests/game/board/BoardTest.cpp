/*
 * Checks how the board starts, resumes, changes theme and is emptied. A test calls Build, may
 * change the document or a flag, and runs one frame, in which the board starts, fills BlockList,
 * paints the cells and writes or reads the saved-game document. The assertions compare three
 * places that have to agree: the records in BlockList, the cells' images and the XML in GameDoc.
 * RestoreCell is also called directly, with a table of sound and malformed cell elements.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/game/board/PlayScreenFixture.h"

namespace Zorvik::Plenthor::Testing {
namespace {

using Engine::LogLevel;

bool Near(const Engine::Color& a, const Engine::Color& b) { return ColorsEqual(a, b); }

// --- grid size and records by mode ---

struct GridCase {
  GameMode mode;
  int size;
  std::vector<std::vector<int>> records;  // row, column, blockId
};

void PrintTo(const GridCase& k, std::ostream* os) { *os << ModeName(k.mode); }

class BoardGrid : public PlayScreenFixture, public ::testing::WithParamInterface<GridCase> {};

// The fixture has cells at six positions, so the grid has gaps, yet its size still sets the ids:
// blockId is row times columns plus column. (8, 8) is 8 * 10 + 8 = 88 in a grid of ten and 8 * 9 +
// 8 = 80 in the hexa grid of nine. (9, 9) lies outside the latter, which leaves hexa five records.
TEST_P(BoardGrid, BuildsOneRecordPerExistingCellInRowMajorOrder) {
  const GridCase& k = GetParam();
  ScreenOptions o;
  o.mode = k.mode;
  // Enough pieces for the three modes tested here; classic mode refuses a list of fewer than 19.
  o.weights = std::vector<int>(25, 1);
  Build(o);
  Frames(1);

  EXPECT_EQ(board->TotalRows, k.size);
  EXPECT_EQ(board->TotalColumns, k.size);
  ASSERT_EQ(board->BlockList.size(), k.records.size());
  for (std::size_t i = 0; i < k.records.size(); ++i) {
    const BlockData& b = board->BlockList[i];
    EXPECT_EQ(b.rowId, k.records[i][0]);
    EXPECT_EQ(b.columnId, k.records[i][1]);
    EXPECT_EQ(b.blockId, k.records[i][2]);
    EXPECT_FALSE(b.isFilled);
    EXPECT_EQ(b.block.Get(), Cell(b.rowId, b.columnId));
    // The layout colour is a mid grey, so the dark empty colour shows that the start painted the
    // cell.
    EXPECT_TRUE(Near(b.block->GetColor(), kDarkEmpty));
  }
  EXPECT_EQ(board->FindBlock(5, 5), nullptr);  // a position without a cell

  // The document holds an empty cell per record, and the first snapshot is taken from it.
  EXPECT_EQ(data->GameDoc.Root().Children("block").size(), k.records.size());
  auto snapshot = Engine::XmlDocument::Parse(data->currentMoveData);
  ASSERT_TRUE(snapshot.has_value());
  EXPECT_EQ(snapshot->Root().Children("block").size(), k.records.size());
  const auto first = data->GameDoc.Root().Child("block").Child("color");
  EXPECT_EQ(first.Attribute("r"), "0.2");
  EXPECT_EQ(first.Attribute("b"), "0.3");
  // The start has to leave the resume flag false; it is static, so a value left true would reach
  // the next screen.
  EXPECT_FALSE(GameDataManager::PlayFromLastStatus);
}

INSTANTIATE_TEST_SUITE_P(Board, BoardGrid,
                         ::testing::Values(GridCase{GameMode::classic, 10, {{0, 0, 0}, {0, 1, 1}, {1, 0, 10}, {1, 1, 11}, {8, 8, 88}, {9, 9, 99}}},
                                           GridCase{GameMode::timer, 10, {{0, 0, 0}, {0, 1, 1}, {1, 0, 10}, {1, 1, 11}, {8, 8, 88}, {9, 9, 99}}},
                                           GridCase{GameMode::hexa, 9, {{0, 0, 0}, {0, 1, 1}, {1, 0, 9}, {1, 1, 10}, {8, 8, 80}}}));

// --- the cell restore rule ---

struct RestoreCase {
  const char* name;
  std::string xml;  // cell and bomb elements for position (0, 1)
  bool dark;
  bool filled;
  std::string sprite;
  Engine::Color color;
  int bombCounter;  // -1: no bomb restored
  // Whether an error line naming Block_0_1 is expected. It can go with a filled cell: an
  // unreadable bomb number costs the bomb but not the cell.
  bool error;
};

void PrintTo(const RestoreCase& k, std::ostream* os) { *os << k.name; }

class BoardRestore : public PlayScreenFixture, public ::testing::WithParamInterface<RestoreCase> {};

// The board has already started without saved cells; RestoreCell is then called by hand for one of
// its cells. That separates the rule for a single cell from the walk over the grid. The call
// returns the record, changes the image of a placed cell, and adds a bomb entry and a counter
// label when a readable bomb belongs to it.
TEST_P(BoardRestore, RestoresOneCellFromTheDocument) {
  const RestoreCase& k = GetParam();
  ScreenOptions o;
  o.dark = k.dark;
  Build(o);
  Frames(1);
  // Drops what the start logged, so the error check below sees lines written from here on.
  Engine::Log::Clear();
  Engine::Image* image = Cell(0, 1);
  const Engine::Color before = image->GetColor();
  const auto doc = SavedDoc(k.xml);

  const BlockData record = board->RestoreCell(1, 0, 1, image, doc);

  EXPECT_EQ(record.blockId, 1);
  EXPECT_EQ(record.rowId, 0);
  EXPECT_EQ(record.columnId, 1);
  EXPECT_EQ(record.block.Get(), image);
  EXPECT_EQ(record.isFilled, k.filled);
  EXPECT_EQ(image->GetSprite(), k.sprite);
  EXPECT_TRUE(Near(image->GetColor(), k.color)) << image->GetColor().r << "," << image->GetColor().g << "," << image->GetColor().b;
  if (!k.filled && k.bombCounter < 0) {
    EXPECT_TRUE(Near(image->GetColor(), before));  // empty: image untouched
  }
  EXPECT_EQ(Engine::Log::Contains("Block_0_1", LogLevel::Error), k.error);

  Engine::Object* cellObject = image->GetObject();
  if (k.bombCounter < 0) {
    EXPECT_TRUE(play->bombPlacingDetails.empty());
    EXPECT_EQ(cellObject->ChildCount(), 0u);
  } else {
    ASSERT_EQ(play->bombPlacingDetails.size(), 1u);
    const BombModedetails& bomb = play->bombPlacingDetails[0];
    EXPECT_EQ(bomb.counter, k.bombCounter);
    EXPECT_EQ(bomb.block.rowId, 0);
    EXPECT_EQ(bomb.block.columnId, 1);
    EXPECT_TRUE(bomb.block.isFilled);
    ASSERT_EQ(cellObject->ChildCount(), 1u);
    Engine::Object* label = cellObject->Child(0);
    // The txt-Bomb label in the fixture is inactive, so its copy has to be switched on.
    EXPECT_TRUE(label->ActiveSelf());
    EXPECT_EQ(label->LocalScale(), Engine::Vec3::One());
    EXPECT_EQ(label->AnchoredPosition(), Engine::Vec2(0, 0));
    EXPECT_EQ(label->Child(0)->GetComponent<Engine::Text>()->GetText(), std::to_string(k.bombCounter));
  }
}

const std::string kRed = "r=\"0.9\" g=\"0.1\" b=\"0.1\"";
const std::string kDarkEmptyXml = "r=\"0.2\" g=\"0.25\" b=\"0.3\"";
// The same red as kRed. It matches no colour in the fixture's table, so a cell that still shows it
// has kept its stored colour.
const Engine::Color kStoredRed{0.9f, 0.1f, 0.1f, 1};
const Engine::Color kWhite{1, 1, 1, 1};
// The fixture's colour table: the cells' tints of red and blue in each theme.
const Engine::Color kDarkRedTint{0.8f, 0.1f, 0.1f, 1}, kDarkBlueTint{0.1f, 0.1f, 0.8f, 1}, kLightBlueTint{0.3f, 0.3f, 1, 1};
const std::string kBomb7 = "<bomb row=\"0\" col=\"1\" number=\"7\" />";

// The sprite number decides a placed cell's look. In the first case number 1 picks cell-blue from
// the two-entry blockSprite table, and its dark tint (0.1, 0.1, 0.8) replaces the stored red.
// Number 99 is outside the table yet accepted: the cell keeps its layout sprite and stored colour,
// or counts as empty when that colour is the other theme's empty one. Numbers 2 and -1 are errors.
// A block element that cannot be read leaves the cell empty, logs an error and takes its bomb with
// it.
INSTANTIATE_TEST_SUITE_P(
    Board, BoardRestore,
    ::testing::Values(
        // A placed cell shows its colour as the current theme has it, whichever theme stored it.
        RestoreCase{"FilledTakesTheDarkLookOfItsColour", PlayScreenFixture::BlockXml(0, 1, kRed, "1"), true, true, "cell-blue", kDarkBlueTint, -1, false},
        RestoreCase{"FilledTakesTheLightLookOfItsColour", PlayScreenFixture::BlockXml(0, 1, kRed, "1"), false, true, "cell-blue", kLightBlueTint, -1, false},
        RestoreCase{"Sprite99KeepsLayoutSprite", PlayScreenFixture::BlockXml(0, 1, kRed, "99"), true, true, "cell-layout", kStoredRed, -1, false},
        RestoreCase{"OtherThemesEmptyColour", PlayScreenFixture::BlockXml(0, 1, kDarkEmptyXml, "99"), false, false, "cell-layout", kLightEmpty, -1, false},
        RestoreCase{"NoBlockElement", "", true, false, "cell-layout", kDarkEmpty, -1, false},
        RestoreCase{"LeadingZeroDoesNotMatch", "<block row=\"00\" col=\"1\"><color " + kRed + " /><sprite sn=\"0\" /></block>", true, false, "cell-layout", kDarkEmpty, -1, false},
        RestoreCase{"BombWithoutBlockIgnored", kBomb7, true, false, "cell-layout", kDarkEmpty, -1, false},
        RestoreCase{"BombWithBlock", PlayScreenFixture::BlockXml(0, 1, kRed, "0") + kBomb7, true, true, "dynamite", kWhite, 7, false},
        RestoreCase{"BombCounterNotANumber", PlayScreenFixture::BlockXml(0, 1, kRed, "0") + "<bomb row=\"0\" col=\"1\" number=\"seven\" />", true, true, "cell-red", kDarkRedTint, -1, true},
        RestoreCase{"MissingColour", "<block row=\"0\" col=\"1\"><sprite sn=\"0\" /></block>", true, false, "cell-layout", kDarkEmpty, -1, true},
        RestoreCase{"MissingSprite", "<block row=\"0\" col=\"1\"><color " + kRed + " /></block>", true, false, "cell-layout", kDarkEmpty, -1, true},
        RestoreCase{"ChannelNotANumber", PlayScreenFixture::BlockXml(0, 1, "r=\"0.9\" g=\"0.1x\" b=\"0.1\"", "0"), true, false, "cell-layout", kDarkEmpty, -1, true},
        RestoreCase{"ChannelMissing", PlayScreenFixture::BlockXml(0, 1, "r=\"0.9\" g=\"0.1\"", "0"), true, false, "cell-layout", kDarkEmpty, -1, true},
        RestoreCase{"SpriteNotANumber", PlayScreenFixture::BlockXml(0, 1, kRed, "one"), true, false, "cell-layout", kDarkEmpty, -1, true},
        RestoreCase{"SpriteOutOfTable", PlayScreenFixture::BlockXml(0, 1, kRed, "2"), true, false, "cell-layout", kDarkEmpty, -1, true},
        RestoreCase{"SpriteNegative", PlayScreenFixture::BlockXml(0, 1, kRed, "-1"), true, false, "cell-layout", kDarkEmpty, -1, true},
        RestoreCase{"MalformedCellDropsItsBomb", "<block row=\"0\" col=\"1\"><sprite sn=\"0\" /></block>" + kBomb7, true, false, "cell-layout", kDarkEmpty, -1, true}),
    [](const ::testing::TestParamInfo<RestoreCase>& p) { return std::string(p.param.name); });

// --- resuming a whole board ---

class BoardResume : public PlayScreenFixture {};

// One document mixes the cases a resume can meet: a red cell, a cell saved as empty under the
// other theme, a blue cell with a bomb, a bomb at (1, 1) without its block, and a block at (5, 5)
// where the board has no cell. The last two are dropped without an error line from BlockManager.
TEST_F(BoardResume, RestoresCellsScoreTimerAndKeepsTheStoredGame) {
  ScreenOptions o;
  o.mode = GameMode::timer;
  Build(o);
  auto doc = SavedDoc(BlockXml(0, 0, "r=\"0.9\" g=\"0.1\" b=\"0.1\"", "0") +
                      BlockXml(0, 1, "r=\"0.77\" g=\"0.82\" b=\"0.87\"", "99") +
                      BlockXml(1, 0, "r=\"0.1\" g=\"0.1\" b=\"0.8\"", "1") + "<bomb row=\"1\" col=\"0\" number=\"4\" />" +
                      "<bomb row=\"1\" col=\"1\" number=\"3\" />" + BlockXml(5, 5, "r=\"0.9\" g=\"0.1\" b=\"0.1\"", "0"));
  doc.Root().Child("currentScore").SetAttribute("score", "340");
  doc.Root().Child("timerValue").SetAttribute("time", "75");
  // Document and flag are set between Build and the first frame, because the board reads them when
  // it starts; after Frames it would be too late.
  data->GameDoc = doc;
  GameDataManager::PlayFromLastStatus = true;
  Engine::Prefs::SetString("GameData", doc.Serialize());
  const std::string snapshotBefore = data->currentMoveData;

  Frames(1);

  ASSERT_EQ(board->BlockList.size(), 6u);
  EXPECT_TRUE(board->FindBlock(0, 0)->isFilled);
  EXPECT_EQ(Cell(0, 0)->GetSprite(), "cell-red");
  EXPECT_FALSE(board->FindBlock(0, 1)->isFilled);
  EXPECT_TRUE(Near(Cell(0, 1)->GetColor(), kDarkEmpty));  // saved in the light empty colour, shown in the dark one
  EXPECT_TRUE(board->FindBlock(1, 0)->isFilled);
  EXPECT_EQ(Cell(1, 0)->GetSprite(), "dynamite");
  EXPECT_FALSE(board->FindBlock(1, 1)->isFilled);
  ASSERT_EQ(play->bombPlacingDetails.size(), 1u);
  EXPECT_EQ(play->bombPlacingDetails[0].counter, 4);
  EXPECT_EQ(board->FindBlock(5, 5), nullptr);

  EXPECT_EQ(play->Score, 340);
  EXPECT_EQ(play->txtScore->GetText(), "340");
  EXPECT_EQ(play->TimerValue, 75);
  // The stored copy is this very game: it stays until a move or an autosave replaces it.
  EXPECT_EQ(Engine::Prefs::GetString("GameData", "unset"), doc.Serialize());
  EXPECT_FALSE(GameDataManager::PlayFromLastStatus);
  EXPECT_EQ(data->currentMoveData, snapshotBefore);  // a resume takes no new first snapshot
  EXPECT_FALSE(Engine::Log::Contains("BlockManager", LogLevel::Error));
}

// --- theme changes ---

class BoardTheme : public PlayScreenFixture {};

// A cell is repainted when it has an empty colour or a look found in the colour table; the filled
// flag alone does not decide. (1, 1) goes from dark blue to light blue, (1, 0) is flagged filled
// but still has the empty colour and changes with it, and (0, 1) has a colour outside the table
// and stays.
TEST_F(BoardTheme, RepaintsEmptyAndPlacedCellsOnlyWhileEnabled) {
  Build();
  Frames(1);
  Cell(0, 1)->SetColor(kStoredRed);  // a look no piece colour has: left as it is
  board->FindBlock(0, 1)->isFilled = true;
  const GameBlockColors* colors = GameBlockColors::instance.Get();
  ASSERT_NE(colors, nullptr);
  const colorData darkBlue = colors->DarkThemeBlockColorData[1];
  const colorData lightBlue = colors->LightThemeBlockColorData[1];
  Cell(1, 1)->SetSprite(darkBlue.Sprite);  // placed in the dark theme
  Cell(1, 1)->SetColor(darkBlue.SpriteColor);
  board->FindBlock(1, 1)->isFilled = true;
  board->FindBlock(1, 0)->isFilled = true;  // filled, but its colour is the empty one: repainted as well
  const std::string docBefore = data->GameDoc.Serialize();

  theme->ToggleThemeStatus(false);

  EXPECT_TRUE(Near(board->blockColor, kLightEmpty));
  EXPECT_TRUE(Near(Cell(0, 0)->GetColor(), kLightEmpty));
  EXPECT_TRUE(Near(Cell(1, 0)->GetColor(), kLightEmpty));
  EXPECT_TRUE(Near(Cell(0, 1)->GetColor(), kStoredRed));
  // Placed cells take the new theme's look of their colour, as the tray's pieces do.
  EXPECT_EQ(Cell(1, 1)->GetSprite(), lightBlue.Sprite);
  EXPECT_TRUE(Near(Cell(1, 1)->GetColor(), lightBlue.SpriteColor));
  EXPECT_EQ(data->GameDoc.Serialize(), docBefore);

  board->SetEnabled(false);
  theme->ToggleThemeStatus(true);
  EXPECT_TRUE(Near(Cell(0, 0)->GetColor(), kLightEmpty));
  board->SetEnabled(true);
  // Dark is set a second time, after the board is enabled again, because the first switch passed
  // the disabled board by.
  theme->ToggleThemeStatus(true);
  EXPECT_TRUE(Near(Cell(0, 0)->GetColor(), kDarkEmpty));
  EXPECT_TRUE(Near(Cell(1, 1)->GetColor(), darkBlue.SpriteColor));
}

// --- a fresh grid ---

class BoardReset : public PlayScreenFixture {};

TEST_F(BoardReset, ReInitializeEmptiesEveryCellAndDropsEveryBomb) {
  Build();
  Frames(1);
  Cell(0, 0)->SetColor(kStoredRed);
  Cell(0, 0)->SetSprite("dynamite");
  board->FindBlock(0, 0)->isFilled = true;
  data->createBlockElement(0, 0, kStoredRed, "cell-red");
  data->createBombElement(0, 0, 5);
  // This bomb sits at a position whose cell is empty, so clearing bombs by filled cells would miss
  // it.
  data->createBombElement(1, 1, 2);
  data->GameDoc.Root().Child("block").AppendChild("bomb");  // one further down, too

  board->ReInitializeBlocks();

  ASSERT_EQ(board->BlockList.size(), 6u);
  for (const BlockData& b : board->BlockList) {
    EXPECT_FALSE(b.isFilled);
    EXPECT_EQ(b.block->GetSprite(), "cell-empty");
    EXPECT_TRUE(Near(b.block->GetColor(), kDarkEmpty));
  }
  const std::string text = data->GameDoc.Serialize();
  // A search of the whole text also finds a bomb nested inside a block, which a look at the root's
  // children would miss.
  EXPECT_EQ(text.find("bomb"), std::string::npos) << text;
  const auto blocks = data->GameDoc.Root().Children("block");
  ASSERT_EQ(blocks.size(), 6u);
  EXPECT_EQ(blocks[0].Child("color").Attribute("r"), "0.2");
  EXPECT_EQ(blocks[0].Child("sprite").Attribute("sn"), "99");  // the empty sprite is not in the table
}

}  // namespace
}  // namespace Zorvik::Plenthor::Testing
