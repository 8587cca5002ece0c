// Text layout on the CPU with the game's own fonts (the build's Noto subsets): UTF-8 decoding, line
// breaks and wrapping, faces per script, right-to-left lines, shaping.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Localization.h"
#include "platform/gles/FontFace.h"
#include "platform/gles/FontSet.h"
#include "platform/gles/GlyphCache.h"
#include "platform/gles/SpriteCache.h"
#include "platform/gles/Renderer.h"
#include "platform/gles/TextLayout.h"
#include "tests/platform/gles/BuiltFonts.h"

namespace Platform::Gles {
using namespace Engine;
namespace {

// Checks the parts of text and sprite drawing that need no GL context. A table of byte strings
// drives the decoder, a fixture that loads a font measures laid-out lines, and plain tests check
// how raster sizes are rounded and how bad font files are refused. The layout tests mostly compare
// widths with each other instead of with fixed numbers, so they hold whatever the font's exact
// metrics are. Only the fixture's tests are skipped when the font cannot be loaded.
struct Utf8Case {
  const char* what;
  // Filled from a C literal, so a case with a zero byte in it would be cut off there.
  std::string bytes;
  std::vector<std::uint32_t> codepoints;
};

class GlesUtf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(GlesUtf8, Decodes) {
  const Utf8Case& c = GetParam();
  EXPECT_EQ(TextLayout::DecodeUtf8(c.bytes), c.codepoints) << c.what;
}

// A malformed sequence gives one U+FFFD as a whole, not one per byte: C0 AF is a single
// replacement. Valid bytes combine their payload bits, so CE A9 is (0x0E << 6) | 0x29 = 0x3A9. The
// literal before "A" is split because A is a hex digit and would otherwise join the \x82 escape.
INSTANTIATE_TEST_SUITE_P(
    GlesTable, GlesUtf8,
    ::testing::Values(Utf8Case{"empty", "", {}}, Utf8Case{"ASCII", "Ab1", {'A', 'b', '1'}},
                      Utf8Case{"Latin, Greek, Cyrillic", "é\xCE\xA9\xD0\xB6", {0xE9, 0x3A9, 0x436}},
                      Utf8Case{"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
                      Utf8Case{"truncated at the end", "\xC3", {0xFFFD}},
                      Utf8Case{"broken by an ASCII byte", "\xE2\x82" "A", {0xFFFD, 'A'}},
                      Utf8Case{"stray continuation byte", "\x80x", {0xFFFD, 'x'}},
                      Utf8Case{"overlong slash", "\xC0\xAF", {0xFFFD}},
                      Utf8Case{"surrogate", "\xED\xA0\x80", {0xFFFD}},
                      Utf8Case{"past Unicode", "\xF4\x90\x80\x80", {0xFFFD}},
                      Utf8Case{"invalid lead byte", "\xFF", {0xFFFD}}));

class GlesTextLayout : public Testing::BuiltFonts {
protected:
  static LaidText Lay(const std::string& text, float size = 40, float width = 0, const std::string& language = "English") {
    return TextLayout::Lay(*fonts, false, language, text, size, width);
  }
  static float Width(const std::string& text) {
    const auto laid = Lay(text);
    return laid.lines.empty() ? -1 : laid.lines[0].width;
  }
  static std::string GroupOf(int face) {
    for (const FontSet::Group& g : fonts->Groups())
      if (g.regular == face || g.bold == face) return g.name;
    return "";
  }
};

TEST_F(GlesTextLayout, EachScriptTakesItsGroupsFaceAndEveryLetterHasAGlyph) {
  struct Case {
    const char* text;
    const char* language;
    const char* group;
  };
  const Case cases[] = {
      {"À propos, Wróć, Настройки, Čeština", "English", "latin"}, {"Tiếng Việt", "Vietnamese", "latin"},
      {"العربية", "English", "arabic"},                  {"हिन्दी", "English", "devanagari"},
      {"বাংলা", "English", "bengali"},                    {"தமிழ்", "English", "tamil"},
      {"ไทย", "English", "thai"},                         {"한국어", "English", "ko"},
      {"ゲームオーバー", "Japanese", "ja"},                {"游戏结束", "Chinese", "sc"},
      {"遊戲結束", "ChineseTW", "tc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const LaidText laid = Lay(c.text, 40, 0, c.language);
    ASSERT_EQ(laid.lines.size(), 1u);
    ASSERT_FALSE(laid.lines[0].glyphs.empty());
    for (const LaidGlyph& g : laid.lines[0].glyphs) {
      EXPECT_NE(g.glyph, 0);
      EXPECT_EQ(GroupOf(g.face), c.group);
    }
    EXPECT_GT(laid.lines[0].width, 0);
  }
  // A letter no face has is the missing glyph, so it can be found.
  const LaidText missing = Lay("a\xF0\x9F\x98\x80");  // an emoji
  ASSERT_EQ(missing.lines[0].glyphs.size(), 2u);
  EXPECT_EQ(missing.lines[0].glyphs[1].glyph, 0);
}

TEST_F(GlesTextLayout, WidthGrowsWithTextAndScalesWithSize) {
  EXPECT_GT(Width("ab"), Width("a"));
  EXPECT_GT(Width("a"), 0);
  // Trailing spaces do not count, leading ones do.
  EXPECT_FLOAT_EQ(Width("a   "), Width("a"));
  EXPECT_GT(Width("  a"), Width("a"));
  const auto big = Lay("Tessera", 80);
  ASSERT_EQ(big.lines.size(), 1u);
  EXPECT_NEAR(big.lines[0].width, 2 * Width("Tessera"), 0.01f);
  EXPECT_NEAR(big.lineHeight, 2 * Lay("Tessera").lineHeight, 0.01f);
  EXPECT_GT(big.ascent, 0);
  EXPECT_GT(big.descent, 0);
  // Kerning: "AV" is narrower than its letters apart.
  EXPECT_LT(Width("AV"), Width("A") + Width("V"));
}

TEST_F(GlesTextLayout, BreaksAtNewlinesAndWrapsAtSpaces) {
  const auto two = Lay("one\ntwo");
  ASSERT_EQ(two.lines.size(), 2u);
  EXPECT_EQ(two.lines[0].glyphs.size(), 3u);
  EXPECT_EQ(two.lines[1].glyphs.size(), 3u);

  const float fits = Width("one two");
  const auto wrapped = Lay("one two three", 40, fits + 1);
  ASSERT_EQ(wrapped.lines.size(), 2u);
  EXPECT_FLOAT_EQ(wrapped.lines[0].width, fits);
  EXPECT_FLOAT_EQ(wrapped.lines[1].width, Width("three"));
  EXPECT_EQ(wrapped.lines[1].glyphs.size(), 5u);  // the space before a wrapped word is dropped

  // A word longer than the width keeps a line of its own; nothing is lost.
  const auto narrow = Lay("abcdefghij k", 40, 5);
  ASSERT_EQ(narrow.lines.size(), 2u);
  EXPECT_EQ(narrow.lines[0].glyphs.size(), 10u);
  EXPECT_EQ(narrow.lines[1].glyphs.size(), 1u);

  // Without a width nothing wraps.
  EXPECT_EQ(Lay("one two three").lines.size(), 1u);
}

TEST_F(GlesTextLayout, ChineseWrapsBetweenCharactersButNotBeforeClosingPunctuation) {
  const std::string text = "填满的行和列会被消除并得分。";
  const float whole = Lay(text, 40, 0, "Chinese").lines[0].width;
  const auto wrapped = Lay(text, 40, whole * 0.6f, "Chinese");
  ASSERT_EQ(wrapped.lines.size(), 2u);
  std::size_t glyphs = 0;
  for (const TextLine& line : wrapped.lines) {
    EXPECT_LE(line.width, whole * 0.6f + 0.01f);
    glyphs += line.glyphs.size();
  }
  EXPECT_EQ(glyphs, 14u);
  // So narrow that every character could have a line: the full stop stays with the one before it.
  const auto column = Lay(text, 40, 1, "Chinese");
  EXPECT_EQ(column.lines.size(), 13u);
  EXPECT_EQ(column.lines.back().glyphs.size(), 2u);
}

TEST_F(GlesTextLayout, ArabicReadsRightToLeftJoinedWithItsNumbersLeftToRight) {
  // One letter alone and the same letter joined on both sides are different glyphs.
  const auto alone = Lay("ب");
  const auto joined = Lay("ببب");
  ASSERT_EQ(joined.lines[0].glyphs.size(), 3u);
  EXPECT_NE(joined.lines[0].glyphs[1].glyph, alone.lines[0].glyphs[0].glyph);
  EXPECT_TRUE(joined.lines[0].rightToLeft);
  EXPECT_FALSE(Lay("abc").lines[0].rightToLeft);

  // "الأفضل 120": the word is drawn on the right, the number on the left, reading 1, 2, 0.
  const auto best = Lay("الأفضل 120");
  ASSERT_EQ(best.lines.size(), 1u);
  EXPECT_TRUE(best.lines[0].rightToLeft);
  EXPECT_EQ(GroupOf(best.lines[0].glyphs.back().face), "arabic");
  const auto other = Lay("الأفضل 102");
  const auto& a = best.lines[0].glyphs;
  const auto& b = other.lines[0].glyphs;
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(a[0].glyph, b[0].glyph);  // 1 on the left in both
  EXPECT_EQ(a[1].glyph, b[2].glyph);  // 2
  EXPECT_EQ(a[2].glyph, b[1].glyph);  // 0
  EXPECT_NE(a[1].glyph, a[2].glyph);
  EXPECT_LT(a[0].x, a[1].x);
}

TEST_F(GlesTextLayout, AFittedTextShrinksOnlyWhenItsWordsOrLinesWouldCrossItsLabel) {
  const std::string sentence = "Each cleared line adds 5 seconds.";
  const float oneLine = Width(sentence);
  const float lineHeight = Lay(sentence).lineHeight;
  struct Case {
    const char* what;
    std::string text;
    float width, height;
    bool smaller;
  };
  const Case cases[] = {
      {"fits as asked", sentence, oneLine + 1, lineHeight, false},
      {"one line a little taller than its label is left as it is", sentence, oneLine + 1, lineHeight * 0.5f, false},
      {"two wrapped lines taller than the label", sentence, oneLine * 0.7f, lineHeight * 1.2f, true},
      {"a word wider than the label", "Tessera", Width("Tessera") * 0.8f, 0, true},
      {"no bounds", sentence, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LaidText fitted = TextLayout::Fit(*fonts, false, "English", c.text, 40, c.width, c.height);
    EXPECT_EQ(fitted.fontSize < 40, c.smaller) << fitted.fontSize;
    EXPECT_GE(fitted.fontSize, 40 * TextLayout::kSmallestFit - 0.01f);
    EXPECT_TRUE(TextLayout::Fits(fitted, c.width, c.height));
  }
  // A text that cannot fit even at the smallest size is laid out at the smallest, and says so.
  const LaidText squeezed = TextLayout::Fit(*fonts, false, "English", "Tessera", 40, 10, 0);
  EXPECT_NEAR(squeezed.fontSize, 40 * TextLayout::kSmallestFit, 0.01f);
  EXPECT_FALSE(TextLayout::Fits(squeezed, 10, 0));
}

// A wrapped text never ends on a word or two alone: it takes one line fewer when a size down to
// kFewerLinesFit holds it, else its lines are evened out at its size. Line breaks of its own stay.
TEST_F(GlesTextLayout, AFittedTextEndsOnNoShortLastLine) {
  const std::string sentence = "Each cleared line adds 5 seconds.";
  const float oneLine = TextLayout::Lay(*fonts, true, "English", sentence, 40, 0).lines[0].width;
  // As wide as all but the last word: that word alone would make the second line.
  const std::string longer = "Every single cleared line adds 5 seconds.";
  const float allButLast =
      TextLayout::Lay(*fonts, true, "English", "Every single cleared line adds 5", 40, 0).lines[0].width + 2;
  struct Case {
    const char* what;
    std::string text;
    std::string language;
    float size, width, height;
    std::size_t lines;
    float smallest, largest;  // of the size asked
  };
  const Case cases[] = {
      {"a little too wide for one line: one line, a little smaller", sentence, "English", 40, oneLine * 0.9f, 200, 1,
       TextLayout::kFewerLinesFit, 0.9f},
      {"one line would be too small: even lines at its size", longer, "English", 40, allButLast, 200, 2, 1, 1},
      // The link window's title: two lines fit its label a little smaller, and they are even.
      {"a Japanese title", "このゲームを試してみて", "Japanese", 60, 506, 154, 2, 0.8f, 0.9f},
      {"a short line of its own stays", "Each cleared line\nadds 5 s", "English", 40, oneLine, 200, 2, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LaidText fitted = TextLayout::Fit(*fonts, true, c.language, c.text, c.size, c.width, c.height);
    ASSERT_EQ(fitted.lines.size(), c.lines);
    EXPECT_GE(fitted.fontSize, c.size * c.smallest - 0.01f);
    EXPECT_LE(fitted.fontSize, c.size * c.largest + 0.01f);
    EXPECT_TRUE(TextLayout::Fits(fitted, c.width, c.height));
    if (c.lines > 1 && c.text.find('\n') == std::string::npos) {
      // Laid out as asked at that size, the last line is short; fitted, the lines are even.
      const LaidText plain = TextLayout::Lay(*fonts, true, c.language, c.text, fitted.fontSize, c.width);
      ASSERT_EQ(plain.lines.size(), c.lines);
      EXPECT_LT(plain.lines.back().width, TextLayout::kShortLastLine * c.width);
      EXPECT_GT(fitted.lines.back().width, 0.6f * fitted.lines.front().width);
    }
  }
}

// The page says which language it speaks by the table's PageLanguageTag row: the same tags texts
// are shaped in, for every language of the game.
TEST(GlesLanguageTags, TheTablesPageTagsAreTheTagsTextsAreShapedIn) {
  ASSERT_TRUE(Localization::LoadFile(std::string(TESSERA_SOURCE_DIR) + "/assets/localization.tsv"));
  for (const std::string& language : Localization::KnownLanguageNames()) {
    ASSERT_TRUE(Localization::SetLanguage(language));
    EXPECT_EQ(Localization::Text("PageLanguageTag"), TextLayout::LanguageTagOf(language)) << language;
  }
  EXPECT_EQ(TextLayout::LanguageTagOf("Klingon"), "");
}

TEST_F(GlesTextLayout, TheLanguageChoosesItsOwnLetterForms) {
  // Serbian's б and Catalan's l·l are drawn as their readers write them.
  EXPECT_NE(Lay("б", 40, 0, "Serbian").lines[0].glyphs[0].glyph, Lay("б", 40, 0, "Russian").lines[0].glyphs[0].glyph);
  EXPECT_LT(Lay("l·l", 40, 0, "Catalan").lines[0].glyphs.size(), Lay("l·l", 40, 0, "English").lines[0].glyphs.size());
}

TEST_F(GlesTextLayout, PenAdvancesLeftToRightAndControlCharactersDrawNothing) {
  const auto laid = Lay("é\x01ж\x7Fz");
  ASSERT_EQ(laid.lines.size(), 1u);
  ASSERT_EQ(laid.lines[0].glyphs.size(), 3u);
  EXPECT_EQ(laid.lines[0].glyphs[0].x, 0);
  EXPECT_LT(laid.lines[0].glyphs[0].x, laid.lines[0].glyphs[1].x);
  EXPECT_LT(laid.lines[0].glyphs[1].x, laid.lines[0].glyphs[2].x);
  EXPECT_TRUE(Lay("x", 0).lines.empty());  // no size, no layout
  EXPECT_TRUE(TextLayout::Lay(FontSet{}, false, "English", "x", 40, 0).lines.empty());  // no fonts
}

// --- the sizes glyphs and sprites are rasterised at ---

TEST(GlesRasterSizes, GlyphSizesRoundUpInSmallSteps) {
  // Steps widen with size: 10.2 goes to the next whole pixel, 32.5 to 34, 101 to 104. Sizes under
  // one pixel and NaN give 0, and large ones stop at kMaxPixels.
  const std::pair<float, int> cases[] = {{0.5f, 0},  {NAN, 0},    {1.0f, 1},    {10.2f, 11},  {32.0f, 32},
                                         {32.5f, 34}, {63.0f, 64}, {100.0f, 100}, {101.0f, 104}, {250.0f, 256},
                                         {300.0f, GlyphCache::kMaxPixels}};
  for (auto [pixels, expected] : cases) EXPECT_EQ(GlyphCache::PixelSize(pixels), expected) << pixels;
  // Never more than about 6 % above the size asked for, so glyphs are barely scaled.
  for (float px = 1; px < 250; px += 0.37f) {
    const int size = GlyphCache::PixelSize(px);
    ASSERT_GE(static_cast<float>(size), px);
    // The px + 1 bound governs below 16 px, where 6.25 % is less than a pixel: 1.37 must become 2.
    ASSERT_LE(static_cast<float>(size), std::max(px * 1.0625f, px + 1));
  }
}

TEST(GlesRasterSizes, SpriteSizeStepsAndReferenceLengths) {
  // Small sizes are raised to 8 and huge ones held at 384. NaN also lands on 384, unlike glyph
  // sizes, where it gives 0.
  const std::pair<float, int> cases[] = {{0, 8}, {8, 8}, {9, 12}, {45, 48}, {64, 64}, {65, 96}, {1e6f, 384}, {NAN, 384}};
  for (auto [pixels, expected] : cases) EXPECT_EQ(SpriteCache::Bucket(pixels), expected) << pixels;

  SpriteDesc square;
  // The longer side counts, and a negative size counts by its magnitude.
  EXPECT_EQ(SpriteCache::ReferenceLength(square, 40, -50), 50);
  SpriteDesc hex;
  hex.shape = SpriteShape::Hexagon;
  // 69.282 is 60 × 2 / √3, the height of a regular hexagon 60 wide; the result is 60, not the
  // longer side.
  EXPECT_NEAR(SpriteCache::ReferenceLength(hex, 60, 69.282f), 60, 0.01f);
  SpriteDesc pill;
  pill.shape = SpriteShape::Panel;
  pill.cornerRadius = 0.5f;
  // 0.5 × 60, taken from the shorter side, so the pill's length does not matter.
  EXPECT_EQ(SpriteCache::ReferenceLength(pill, 240, 60), 30);  // the corner radius on screen
  pill.cornerRadius = 3;                                         // clamped to a half
  EXPECT_EQ(SpriteCache::ReferenceLength(pill, 240, 60), 30);
}

TEST(GlesFontSet, TheListIsCheckedAndOnlyItsFirstGroupIsNeeded) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("tessera-fontset-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path built = Renderer::DefaultFontDir();
  fs::copy_file(built / "latin-regular.ttf", dir / "latin-regular.ttf", fs::copy_options::overwrite_existing);
  fs::copy_file(built / "arabic-bold.ttf", dir / "arabic-bold.ttf", fs::copy_options::overwrite_existing);
  auto write = [&](const std::string& list) { std::ofstream(dir / "fonts.tsv", std::ios::binary) << list; };
  FontSet fonts;
  std::string error;

  // The first group is every text's: without it nothing loads.
  write("latin\t../latin-regular.ttf\tlatin-regular.ttf\t\n");  // a path, not a file name
  EXPECT_FALSE(fonts.Load(dir.string(), &error));
  EXPECT_NE(error.find("line 1"), std::string::npos) << error;
  write("latin\tlatin-regular.ttf\tnone.ttf\t\n");
  EXPECT_FALSE(fonts.Load(dir.string(), &error));
  EXPECT_NE(error.find("none.ttf"), std::string::npos) << error;
  write("# nothing\n");
  EXPECT_FALSE(fonts.Load(dir.string(), &error));
  EXPECT_FALSE(fonts.Loaded());

  // A later group that cannot load, or a malformed line, is left out with an error line.
  write("# group\tregular\tbold\tlanguages\r\n"
        "latin\tlatin-regular.ttf\tlatin-regular.ttf\t\r\n"
        "devanagari\tgone.ttf\tgone.ttf\tHindi\r\n"
        "just one field\r\n"
        "arabic\tarabic-bold.ttf\tarabic-bold.ttf\tArabic,Urdu\r\n");
  ASSERT_TRUE(fonts.Load(dir.string(), &error)) << error;
  EXPECT_TRUE(Engine::Log::Contains("gone.ttf", Engine::LogLevel::Error));
  EXPECT_TRUE(Engine::Log::Contains("line 4", Engine::LogLevel::Error));
  ASSERT_EQ(fonts.Groups().size(), 2u);
  EXPECT_EQ(fonts.Groups()[1].languages, (std::vector<std::string>{"Arabic", "Urdu"}));
  const int latin = fonts.Groups()[0].regular, arabic = fonts.Groups()[1].regular;
  EXPECT_EQ(fonts.Order(false, "English"), (std::vector<int>{latin, arabic}));
  EXPECT_EQ(fonts.Order(false, "Urdu"), (std::vector<int>{arabic, latin}));
  EXPECT_EQ(fonts.Order(true, "Hindi"), (std::vector<int>{fonts.Groups()[0].bold, fonts.Groups()[1].bold}));
  fs::remove_all(dir);
}

// Only the first group is read at the load; another script's faces when a text first needs them.
// A face whose file turns bad before then is logged once and never used: its script draws as
// missing glyphs, with no crash.
TEST(GlesFontSet, LaterFacesAreReadWhenATextFirstNeedsThem) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("tessera-fontset-lazy-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path built = Renderer::DefaultFontDir();
  for (const char* file : {"latin-regular.ttf", "latin-bold.ttf", "arabic-regular.ttf", "arabic-bold.ttf"})
    fs::copy_file(built / file, dir / file, fs::copy_options::overwrite_existing);
  std::ofstream(dir / "hindi.ttf", std::ios::binary) << "not yet looked at";
  std::ofstream(dir / "fonts.tsv", std::ios::binary) << "latin\tlatin-regular.ttf\tlatin-bold.ttf\t\n"
                                                        "arabic\tarabic-regular.ttf\tarabic-bold.ttf\tArabic\n"
                                                        "devanagari\thindi.ttf\thindi.ttf\tHindi\n";
  FontSet fonts;
  std::string error;
  ASSERT_TRUE(fonts.Load(dir.string(), &error)) << error;
  ASSERT_EQ(fonts.Groups().size(), 3u);
  const FontSet::Group &latin = fonts.Groups()[0], &arabic = fonts.Groups()[1], &hindi = fonts.Groups()[2];
  EXPECT_TRUE(fonts.FaceRead(latin.regular) && fonts.FaceRead(latin.bold));
  EXPECT_FALSE(fonts.FaceRead(arabic.regular) || fonts.FaceRead(hindi.regular));

  // An English text needs only the Latin faces.
  EXPECT_FALSE(TextLayout::Lay(fonts, false, "English", "Best 120", 40, 0).lines.empty());
  EXPECT_FALSE(fonts.FaceRead(arabic.regular) || fonts.FaceRead(hindi.regular));

  // Arabic letters read the Arabic face (the regular one only) and are drawn with it.
  const LaidText word = TextLayout::Lay(fonts, false, "English", "\u0645\u0631\u062D\u0628\u0627", 40, 0);
  ASSERT_FALSE(word.lines.empty());
  EXPECT_TRUE(fonts.FaceRead(arabic.regular));
  EXPECT_FALSE(fonts.FaceRead(arabic.bold));
  for (const LaidGlyph& g : word.lines[0].glyphs) {
    EXPECT_EQ(g.face, arabic.regular);
    EXPECT_NE(g.glyph, 0);
  }

  // The Hindi face is no font: it is logged when a Hindi text first wants it and left out.
  const LaidText hindiText = TextLayout::Lay(fonts, false, "Hindi", "\u0928\u092E\u0938\u094D\u0924\u0947", 40, 0);
  EXPECT_TRUE(Engine::Log::Contains("hindi.ttf", Engine::LogLevel::Error));
  ASSERT_FALSE(hindiText.lines.empty());
  for (const LaidGlyph& g : hindiText.lines[0].glyphs) EXPECT_NE(g.face, hindi.regular);
  EXPECT_EQ(fonts.Order(false, "Hindi"), (std::vector<int>{latin.regular, arabic.regular}));
  fs::remove_all(dir);
}

TEST(GlesFontFace, RejectsMissingAndBogusFiles) {
  FontFace font;
  std::string error;
  EXPECT_FALSE(font.Load("/nonexistent/latin-regular.ttf", &error));
  EXPECT_NE(error.find("/nonexistent/latin-regular.ttf"), std::string::npos);
  EXPECT_FALSE(font.Loaded());
  // Any file that is not a font, e.g. this test's own source.
  EXPECT_FALSE(font.Load(std::string(TESSERA_SOURCE_DIR) + "/tests/platform/gles/GlesTextLayoutTest.cpp", &error));
  EXPECT_NE(error.find("not a TrueType font"), std::string::npos);
  EXPECT_EQ(font.ScaleForEm(40), 0);
  int left = 0, top = 0;
  EXPECT_TRUE(font.Rasterize(1, 1.0f, left, top).Empty());
}

}  // namespace
}  // namespace Platform::Gles
