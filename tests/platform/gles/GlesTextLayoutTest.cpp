// Text layout on the CPU with the real DejaVu font: UTF-8 decoding, line breaks and wrapping.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/gles/FontFace.h"
#include "platform/gles/GlyphCache.h"
#include "platform/gles/SpriteCache.h"
#include "platform/gles/Renderer.h"
#include "platform/gles/TextLayout.h"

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

class GlesTextLayout : public ::testing::Test {
protected:
  // A skip here also keeps the test body from running, so the tests can use the font unchecked.
  void SetUp() override {
    std::string error;
    if (!font.Load(std::string(Renderer::kDefaultFontDir) + "/DejaVuSans.ttf", &error))
      GTEST_SKIP() << error << " (install fonts-dejavu-core)";
  }
  // Width of the first line only, at size 40 and without wrapping. An empty layout gives -1, which
  // no real line width can equal.
  float Width(const std::string& text) {
    const auto lines = TextLayout::Lay(font, text, 40, 0);
    return lines.empty() ? -1 : lines[0].width;
  }
  FontFace font;
};

TEST_F(GlesTextLayout, CoversLatinGreekAndCyrillic) {
  for (std::uint32_t cp : {std::uint32_t{'A'}, std::uint32_t{0xE9}, std::uint32_t{0x3A9}, std::uint32_t{0x3BB},
                           std::uint32_t{0x416}, std::uint32_t{0x44F}})
    EXPECT_TRUE(font.HasGlyph(cp)) << std::hex << cp;
  // 0x110000, the first value past the Unicode range.
  EXPECT_FALSE(font.HasGlyph(0x10FFFF + 1));
}

TEST_F(GlesTextLayout, WidthGrowsWithTextAndScalesWithSize) {
  EXPECT_GT(Width("ab"), Width("a"));
  EXPECT_GT(Width("a"), 0);
  // Trailing spaces do not count, leading ones do.
  EXPECT_FLOAT_EQ(Width("a   "), Width("a"));
  EXPECT_GT(Width("  a"), Width("a"));
  const auto big = TextLayout::Lay(font, "Tessera", 80, 0);
  ASSERT_EQ(big.size(), 1u);
  EXPECT_NEAR(big[0].width, 2 * Width("Tessera"), 0.01f);
  EXPECT_NEAR(TextLayout::LineHeight(font, 80), 2 * TextLayout::LineHeight(font, 40), 0.01f);
  EXPECT_GT(TextLayout::Ascent(font, 40), 0);
  // Descent is a positive distance below the baseline, not a negative offset.
  EXPECT_GT(TextLayout::Descent(font, 40), 0);
}

TEST_F(GlesTextLayout, BreaksAtNewlinesAndWrapsAtSpaces) {
  const auto two = TextLayout::Lay(font, "one\ntwo", 40, 0);
  ASSERT_EQ(two.size(), 2u);
  // Seven characters give six glyphs: the newline ends a line and leaves none behind.
  EXPECT_EQ(two[0].glyphs.size(), 3u);
  EXPECT_EQ(two[1].glyphs.size(), 3u);

  const float fits = Width("one two");
  // The extra pixel keeps float rounding from pushing "two" onto the next line.
  const auto wrapped = TextLayout::Lay(font, "one two three", 40, fits + 1);
  ASSERT_EQ(wrapped.size(), 2u);
  EXPECT_FLOAT_EQ(wrapped[0].width, fits);
  EXPECT_FLOAT_EQ(wrapped[1].width, Width("three"));
  EXPECT_FLOAT_EQ(wrapped[1].glyphs[0].x, 0);  // the space before a wrapped word is dropped

  // A word longer than the width keeps a line of its own; nothing is lost.
  const auto narrow = TextLayout::Lay(font, "abcdefghij k", 40, 5);
  ASSERT_EQ(narrow.size(), 2u);
  EXPECT_EQ(narrow[0].glyphs.size(), 10u);
  EXPECT_EQ(narrow[1].glyphs.size(), 1u);

  // Without a width nothing wraps.
  EXPECT_EQ(TextLayout::Lay(font, "one two three", 40, 0).size(), 1u);
}

TEST_F(GlesTextLayout, PenAdvancesLeftToRightAndControlCharactersDrawNothing) {
  const auto lines = TextLayout::Lay(font, "Ω\x01ж\x7Fz", 40, 0);
  ASSERT_EQ(lines.size(), 1u);
  // Five characters went in; U+0001 and U+007F leave neither a glyph nor a line break.
  ASSERT_EQ(lines[0].glyphs.size(), 3u);
  EXPECT_EQ(lines[0].glyphs[0].x, 0);
  EXPECT_LT(lines[0].glyphs[0].x, lines[0].glyphs[1].x);
  EXPECT_LT(lines[0].glyphs[1].x, lines[0].glyphs[2].x);
  EXPECT_TRUE(TextLayout::Lay(font, "x", 0, 0).empty());  // no size, no layout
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

TEST(GlesFontFace, RejectsMissingAndBogusFiles) {
  FontFace font;
  std::string error;
  EXPECT_FALSE(font.Load("/nonexistent/DejaVuSans.ttf", &error));
  EXPECT_NE(error.find("/nonexistent/DejaVuSans.ttf"), std::string::npos);
  EXPECT_FALSE(font.Loaded());
  // Any file that is not a font, e.g. this test's own source.
  EXPECT_FALSE(font.Load(std::string(TESSERA_SOURCE_DIR) + "/tests/platform/gles/GlesTextLayoutTest.cpp", &error));
  EXPECT_NE(error.find("not a TrueType font"), std::string::npos);
  // A face without a font still answers: a zero scale here and an empty picture below.
  EXPECT_EQ(font.ScaleForEm(40), 0);
  int left = 0, top = 0;
  EXPECT_TRUE(font.Rasterize(1, 1.0f, left, top).Empty());
}

}  // namespace
}  // namespace Platform::Gles
