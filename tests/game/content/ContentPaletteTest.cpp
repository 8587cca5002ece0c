/*
 * Tests the palette reader on the shipped palette.tsv, on the built-in copy and on a two-colour
 * palette held in memory that single tests damage line by line. Parsing either yields a palette,
 * skipping bad lines, or yields nothing when the rest cannot make a game; loading then has the
 * built-in copy to fall back on. Complaints go to an error log that TakeErrors reads and empties,
 * so a test must take them after the parse that caused them and before the next. Further tests
 * hold the palette against the sprites registered from it.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/media/SpriteLibrary.h"
#include "game/content/AssetPath.h"
#include "game/content/GameSprites.h"
#include "game/content/Palette.h"
#include "game/presentation/ColorEquality.h"
#include "tests/game/content/ContentTestSupport.h"

namespace Zorvik::Plenthor::Content::Testing {
namespace {
class ContentPaletteTest : public ::testing::Test {};

// The colour values go through ColorsEqual and the names through ==. SpriteColor is compared as
// well as color, so two entries that differ only in their tint count as different.
bool SameColorData(const colorData& a, const colorData& b) {
  return a.blockColorName == b.blockColorName && ColorsEqual(a.color, b.color) &&
         ColorsEqual(a.SpriteColor, b.SpriteColor) && a.Sprite == b.Sprite && a.Particle == b.Particle;
}

void ExpectSameList(const std::vector<colorData>& a, const std::vector<colorData>& b) {
  // The loop indexes b by the size of a, so unequal lengths must stop here. ASSERT_EQ leaves only
  // this helper; the calling test goes on to its next list.
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(SameColorData(a[i], b[i])) << a[i].Sprite << " / " << b[i].Sprite;
}

void ExpectSamePair(const ThemeColorsPair& a, const ThemeColorsPair& b) {
  EXPECT_TRUE(ColorsEqual(a.dark, b.dark));
  EXPECT_TRUE(ColorsEqual(a.light, b.light));
}

// A complete palette of two colours, as lines, for the broken-file cases to edit.
std::string SmallPalette() {
  return "kind\tname\ttheme\tcolor\tsprite\thexSprite\tparticle\tmarking\n"
         "piece\tRED\tdark\t#FF0000\tr_d\thr_d\tE/r_d\tnone\n"
         "piece\tBLUE\tdark\t#0000FF\tb_d\thb_d\tE/b_d\thbar\n"
         "piece\tRED\tlight\t#EE0000\tr_l\thr_l\tE/r_l\tnone\n"
         "piece\tBLUE\tlight\t#0000EE\tb_l\thb_l\tE/b_l\thbar\n"
         "surface\temptyCell\tdark\t#101010\n"
         "surface\temptyCell\tlight\t#E0E0E0\n"
         "surface\tboard\tdark\t#202020\n"
         "surface\tboard\tlight\t#D0D0D0\n"
         "surface\tbackground\tdark\t#000000\n"
         "surface\tbackground\tlight\t#F0F0F0\n"
         "surface\ttext\tdark\t#FFFFFF\n"
         "surface\ttext\tlight\t#000000\n";  // line 13
}

// Drops every line that begins with start, not just the first: "piece" removes all four piece
// lines, while "surface\tboard\tlight" removes one.
std::string WithoutLine(const std::string& text, const std::string& start) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    // rfind with position 0 can match only at the start of the line, so the same text further
    // along does not remove it.
    if (line.rfind(start, 0) != 0) out += line + "\n";
    // Steps over the newline. After a last line without one this is size + 1, which still ends the
    // loop.
    at = end + 1;
  }
  return out;
}
}  // namespace

TEST_F(ContentPaletteTest, ShippedPaletteReadsWithoutErrorsAndMatchesTheBuiltInCopy) {
  const Palette file = LoadPalette(AssetPath("palette.tsv"));
  const Palette built = BuiltInPalette();
  // This check must come with the comparisons: a file that cannot be read is replaced by the
  // built-in copy, which would then be compared with itself and match.
  EXPECT_EQ(Joined(TakeErrors()), "");
  ExpectSameList(file.dark, built.dark);
  ExpectSameList(file.light, built.light);
  ExpectSameList(file.hexDark, built.hexDark);
  ExpectSameList(file.hexLight, built.hexLight);
  EXPECT_EQ(file.darkMarkings, built.darkMarkings);
  EXPECT_EQ(file.lightMarkings, built.lightMarkings);
  ExpectSamePair(file.emptyCell, built.emptyCell);
  ExpectSamePair(file.background, built.background);
  ExpectSamePair(file.board, built.board);
  ExpectSamePair(file.text, built.text);
}

TEST_F(ContentPaletteTest, GamePaletteHasSevenColoursInBothThemesInColourOrder) {
  const Palette& p = GamePalette();
  for (const auto* list : {&p.dark, &p.light, &p.hexDark, &p.hexLight}) {
    ASSERT_EQ(list->size(), 7u);
    // Position i holds the colour whose enum value is i, in both themes and both cell shapes, so a
    // colour number can index any of the four lists.
    for (int i = 0; i < 7; ++i) EXPECT_EQ((*list)[i].blockColorName, static_cast<BlockColorName>(i));
  }
  // The designers' cell colours and surfaces, spot-checked at both ends of the list.
  EXPECT_TRUE(ColorsEqual(p.dark[0].color, Engine::Color::FromHex("#E4572E")));
  EXPECT_TRUE(ColorsEqual(p.light[6].color, Engine::Color::FromHex("#8C5A3C")));
  EXPECT_TRUE(ColorsEqual(p.emptyCell.dark, Engine::Color::FromHex("#2A2E42")));
  EXPECT_TRUE(ColorsEqual(p.emptyCell.light, Engine::Color::FromHex("#CFC9BE")));
  EXPECT_EQ(p.emptyCell.AsList().size(), 2u);
  EXPECT_EQ(p.dark[0].Particle, "Effects/Burst_RED_dark");
  // A palette line has one particle field but two sprite fields, so the square and hexagon entries
  // of a colour share their particle.
  EXPECT_EQ(p.hexDark[0].Particle, p.dark[0].Particle);
}

// Checks all four lists against both empty-cell colours, so a dark entry may not match the light
// theme's empty cell either. It is SpriteColor that is compared here, not the entry's own colour.
TEST_F(ContentPaletteTest, NoPieceTintEqualsAnEmptyCellColour) {
  const Palette& p = GamePalette();
  for (const auto* list : {&p.dark, &p.light, &p.hexDark, &p.hexLight})
    for (const colorData& d : *list) {
      EXPECT_FALSE(ColorsEqual(d.SpriteColor, p.emptyCell.dark)) << d.Sprite;
      EXPECT_FALSE(ColorsEqual(d.SpriteColor, p.emptyCell.light)) << d.Sprite;
    }
}

TEST_F(ContentPaletteTest, EverySpriteIsRegisteredWithItsColourShapeAndMarking) {
  // The lookups below need the sprites in the library, so registering comes first.
  RegisterGameSprites();
  const Palette& p = GamePalette();
  for (bool dark : {true, false})
    for (bool hex : {false, true}) {
      const auto& entries = p.Entries(dark, hex);
      // Markings are kept per theme and not per cell shape, so the same list is checked against
      // the square and the hexagon entries, position by position.
      const auto& markings = dark ? p.darkMarkings : p.lightMarkings;
      ASSERT_EQ(markings.size(), entries.size());
      for (std::size_t i = 0; i < entries.size(); ++i) {
        const Engine::SpriteDesc* d = Engine::SpriteLibrary::Find(entries[i].Sprite);
        // Stops the test before the checks below dereference a sprite that was not found.
        ASSERT_NE(d, nullptr) << entries[i].Sprite;
        EXPECT_EQ(d->shape, hex ? Engine::SpriteShape::Hexagon : Engine::SpriteShape::RoundedSquare);
        EXPECT_TRUE(d->bevel);
        // The registered fill is the entry's color; its SpriteColor plays no part in this check.
        EXPECT_TRUE(ColorsEqual(d->fill, entries[i].color)) << entries[i].Sprite;
        EXPECT_EQ(d->marking, markings[i]);
      }
    }
  for (const char* name : {"cell_empty", "hex_empty", "bomb", "trash", "video", "hand", "undo", "settings", "home",
                           "retry", "close", "switch_track_on", "switch_track_off", "switch_knob", "panel"})
    EXPECT_TRUE(Engine::SpriteLibrary::Has(name)) << name;
  EXPECT_EQ(Engine::SpriteLibrary::Find("undo")->shape, Engine::SpriteShape::Icon);
  EXPECT_EQ(Engine::SpriteLibrary::Find("undo")->icon, "undo");
}

TEST_F(ContentPaletteTest, MarkingsDifferBetweenColoursInEachTheme) {
  const Palette& p = GamePalette();
  for (const auto* markings : {&p.darkMarkings, &p.lightMarkings}) {
    // A set drops repeats, so it is as large as the list only if no two colours of the theme share
    // a marking. The two themes are checked apart and may use the same markings.
    const std::set<Engine::SpriteMarking> distinct(markings->begin(), markings->end());
    EXPECT_EQ(distinct.size(), markings->size());
  }
}

TEST_F(ContentPaletteTest, SpriteTableHoldsEverySpriteOfBothThemesForItsCellShape) {
  const Palette& p = GamePalette();
  for (bool hex : {false, true}) {
    const auto table = p.SpriteTable(hex);
    // Seven colours in two themes give 14 names for one cell shape, and the next check shows that
    // none occurs twice.
    EXPECT_EQ(table.size(), 14u);
    EXPECT_EQ(std::set<std::string>(table.begin(), table.end()).size(), table.size());
    for (bool dark : {true, false})
      for (const colorData& d : p.Entries(dark, hex))
        EXPECT_NE(std::find(table.begin(), table.end(), d.Sprite), table.end()) << d.Sprite;
  }
  // The dark names come first and the light ones follow, so with seven colours index 0 is the
  // first dark sprite and index 7 the first light one.
  EXPECT_EQ(p.SpriteTable(false)[0], p.dark[0].Sprite);
  EXPECT_EQ(p.SpriteTable(true)[7], p.hexLight[0].Sprite);
}

TEST_F(ContentPaletteTest, EntriesComeInColourOrderWhateverTheLineOrder) {
  std::string text = SmallPalette();
  // BLUE's dark line before RED's.
  const std::string red = "piece\tRED\tdark\t#FF0000\tr_d\thr_d\tE/r_d\tnone\n";
  text.erase(text.find(red), red.size());
  text += red;
  const auto p = ParsePalette(text, "order.tsv");
  ASSERT_TRUE(p.has_value()) << Joined(TakeErrors());
  ASSERT_EQ(p->dark.size(), 2u);
  EXPECT_EQ(p->dark[0].Sprite, "r_d");
  EXPECT_EQ(p->hexDark[0].Sprite, "hr_d");
  // The markings are sorted along with the entries: index 1 is still BLUE, whose line says hbar.
  EXPECT_EQ(p->darkMarkings[1], Engine::SpriteMarking::HBar);
  // The tint is the shared kCellTint and not the line's own #FF0000.
  EXPECT_TRUE(ColorsEqual(p->dark[0].SpriteColor, kCellTint));
}

TEST_F(ContentPaletteTest, SkipsEachMalformedLineNamingFileAndLine) {
  // Each line spoils a good one in a single way. The GREEN lines name a known colour that the
  // small palette lacks, so what is wrong with them is the sprite name: r_d already belongs to
  // RED's dark line, and g_d is given for both square and hexagon.
  const char* const badLines[] = {
      "piece\tPINK\tdark\t#FF00FF\tp_d\thp_d\tE/p\tdot",        // unknown colour
      "piece\tRED\tdusk\t#FF0000\tx1\thx1\tE/x\tnone",          // unknown theme
      "piece\tRED\tdark\t#FF000\tx1\thx1\tE/x\tnone",           // short colour
      "piece\tRED\tdark\t#GG0000\tx1\thx1\tE/x\tnone",          // not hex
      "piece\tRED\tdark\tred\tx1\thx1\tE/x\tnone",
      "piece\tRED\tdark\t#FF0000\tx1\thx1\tE/x\tzigzag",        // unknown marking
      "piece\tRED\tdark\t#FF0000\tx1\thx1\tE/x",                // a field short
      "piece\tRED\tdark\t#FF0000\tx1\thx1\tE/x\tnone\tmore",
      "piece\tRED\tdark\t#FF0000\tx 1\thx1\tE/x\tnone",          // space in a name
      "piece\tGREEN\tdark\t#00FF00\tr_d\thg_d\tE/g\tdot",        // sprite of another line
      "piece\tGREEN\tdark\t#00FF00\tg_d\tg_d\tE/g\tdot",         // square and hex alike
      "surface\tfloor\tdark\t#000000",
      "surface\ttext\tdark\t#000000",                           // second dark text line
      "surface\ttext\tdark",
      "tile\tRED\tdark\t#FF0000",
  };
  for (const char* bad : badLines) {
    SCOPED_TRACE(bad);
    const auto p = ParsePalette(SmallPalette() + bad + "\n", "pal.tsv");
    // Taken on every turn, so that the count of one below belongs to this bad line alone.
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u) << Joined(errors);
    EXPECT_NE(errors[0].find("pal.tsv:14:"), std::string::npos) << errors[0];
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->dark.size(), 2u);
    // The first line for a surface wins: the second dark text line says #000000, yet the text
    // stays at the #FFFFFF of the small palette.
    EXPECT_TRUE(ColorsEqual(p->text.dark, Engine::Color(1, 1, 1, 1)));
  }
}

TEST_F(ContentPaletteTest, RefusesAPaletteThatCannotMakeAGame) {
  struct Case {
    const char* what;
    std::string text;
  };
  // These faults lie in the palette as a whole, not in one line. The empty-cell case removes the
  // old dark line before adding #FFFFFF, because a second line for the same surface would be
  // skipped and the old colour kept.
  const Case cases[] = {
      {"a colour missing from the light theme", WithoutLine(SmallPalette(), "piece\tBLUE\tlight")},
      {"no piece colour", WithoutLine(SmallPalette(), "piece")},
      {"no light board colour", WithoutLine(SmallPalette(), "surface\tboard\tlight")},
      {"an empty-cell colour equal to the tint",
       WithoutLine(SmallPalette(), "surface\temptyCell\tdark") + "surface\temptyCell\tdark\t#FFFFFF\n"},
      {"nothing at all", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(ParsePalette(c.text, "broken.tsv").has_value());
    // The message has the file name but no line number. It is searched for in the joined errors,
    // so other error lines may stand beside it.
    EXPECT_NE(Joined(TakeErrors()).find("broken.tsv: unusable palette"), std::string::npos);
  }
}

// The caller gets a full palette of seven colours even without a file; only the error line, which
// names the file and the built-in copy, tells the two cases apart.
TEST_F(ContentPaletteTest, AMissingFileFallsBackToTheBuiltInPaletteWithAnErrorLine) {
  const Palette p = LoadPalette(AssetPath("no_such_palette.tsv"));
  const std::string errors = Joined(TakeErrors());
  EXPECT_NE(errors.find("no_such_palette.tsv"), std::string::npos);
  EXPECT_NE(errors.find("built-in"), std::string::npos);
  ASSERT_EQ(p.dark.size(), 7u);
  ExpectSameList(p.light, BuiltInPalette().light);
}

}  // namespace Zorvik::Plenthor::Content::Testing
