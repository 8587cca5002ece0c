// The procedural sprites on the CPU: shape coverage, the light treatment, markings, icons and the
// nine-slice panels, with no GL involved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/media/SpriteLibrary.h"
#include "game/content/GameSprites.h"
#include "platform/gles/AtlasPacker.h"
#include "platform/gles/SpriteRasterizer.h"

namespace Platform::Gles {
using namespace Engine;
namespace {

// Pixel size handed to the rasterizer in most of these tests. Several limits below are plain pixel
// counts chosen for it, such as the row 4 probes for the bevel, so changing it means checking them
// again.
constexpr int kSize = 128;

// The corner radius is zero for anything but a rounded square; a test that wants another radius
// sets it on the returned description. The bevel is on unless switched off, so a test that wants a
// flat face must say so.
SpriteDesc Cell(SpriteShape shape, Color fill, SpriteMarking marking = SpriteMarking::None, bool bevel = true) {
  SpriteDesc d;
  d.shape = shape;
  d.fill = fill;
  d.cornerRadius = shape == SpriteShape::RoundedSquare ? 0.18f : 0.0f;
  d.bevel = bevel;
  d.marking = marking;
  return d;
}

// Turns a fraction into a pixel index that stays inside the image: 0.96 of 128 is 122.88, so pixel
// 122, while 1.0 would give 128 and is held at 127.
int At(float fraction, int extent) {
  return std::clamp(static_cast<int>(std::floor(fraction * static_cast<float>(extent))), 0, extent - 1);
}

// An unweighted sum of red, green and blue, so limits on it are spread over three channels: a
// difference of 60 is about 20 levels in each.
int Luma(const RasterImage& img, int x, int y) { return img.Channel(x, y, 0) + img.Channel(x, y, 1) + img.Channel(x, y, 2); }

// The colour is compared without its alpha. Since the picture stores premultiplied channels, the
// check only makes sense at opaque pixels. The tolerance absorbs rounding, as with 0.7 × 255 =
// 178.5.
void ExpectRgb(const RasterImage& img, int x, int y, Color c, int tol = 2) {
  EXPECT_NEAR(img.Channel(x, y, 0), c.r * 255, tol) << "at " << x << "," << y;
  EXPECT_NEAR(img.Channel(x, y, 1), c.g * 255, tol) << "at " << x << "," << y;
  EXPECT_NEAR(img.Channel(x, y, 2), c.b * 255, tol) << "at " << x << "," << y;
}

// --- coverage: where each shape is opaque and where it is clear ---

struct CoverageCase {
  const char* what;
  SpriteShape shape;
  // Replaces the radius that Cell() picks, so the same shape can be probed both rounded and
  // square.
  float cornerRadius;
  float fx, fy;  // the probe, as fractions of the picture from its top-left corner
  // True asks for an alpha of at least 250, false for exactly 0, so a probe must keep clear of the
  // half-covered pixels along an edge.
  bool opaque;
};

class GlesRasterizerCoverage : public ::testing::TestWithParam<CoverageCase> {};

TEST_P(GlesRasterizerCoverage, OpaqueInsideClearOutside) {
  const CoverageCase c = GetParam();
  SpriteDesc d = Cell(c.shape, {0.2f, 0.6f, 0.9f, 1});
  d.cornerRadius = c.cornerRadius;
  const RasterImage img = SpriteRasterizer::Rasterize(d, kSize);
  ASSERT_FALSE(img.Empty());
  // The probe is scaled by the picture's own width and height, because a hexagon is taller than it
  // is wide: 0.97 lands on column 124 but on row 143.
  const int x = At(c.fx, img.width), y = At(c.fy, img.height);
  if (c.opaque) EXPECT_GE(img.Alpha(x, y), 250) << c.what;
  else EXPECT_EQ(img.Alpha(x, y), 0) << c.what;
}

// Probes sit on either side of an outline. The hexagon's upper left edge runs from (0.5, 0) to (0,
// 0.25), so at x = 0.25 it lies at y = 0.125 and the probe at y = 0.05 is outside. For the circle,
// (0.08, 0.08) is 0.59 from the centre, beyond the radius of 0.5, while (0.5, 0.02) is 0.48 away
// and inside.
INSTANTIATE_TEST_SUITE_P(
    GlesShapes, GlesRasterizerCoverage,
    ::testing::Values(CoverageCase{"rounded square, corner pixel", SpriteShape::RoundedSquare, 0.18f, 0.0f, 0.0f, false},
                      CoverageCase{"rounded square, inside the corner's curve", SpriteShape::RoundedSquare, 0.18f, 0.04f, 0.96f, false},
                      CoverageCase{"rounded square, centre", SpriteShape::RoundedSquare, 0.18f, 0.5f, 0.5f, true},
                      CoverageCase{"rounded square, top edge", SpriteShape::RoundedSquare, 0.18f, 0.5f, 0.02f, true},
                      CoverageCase{"square, near the corner", SpriteShape::RoundedSquare, 0.0f, 0.02f, 0.02f, true},
                      CoverageCase{"hexagon, top-left corner", SpriteShape::Hexagon, 0.0f, 0.03f, 0.03f, false},
                      CoverageCase{"hexagon, bottom-right corner", SpriteShape::Hexagon, 0.0f, 0.97f, 0.97f, false},
                      CoverageCase{"hexagon, beside the top vertex", SpriteShape::Hexagon, 0.0f, 0.25f, 0.05f, false},
                      CoverageCase{"hexagon, centre", SpriteShape::Hexagon, 0.0f, 0.5f, 0.5f, true},
                      CoverageCase{"hexagon, under the top vertex", SpriteShape::Hexagon, 0.0f, 0.5f, 0.03f, true},
                      CoverageCase{"hexagon, middle of the left side", SpriteShape::Hexagon, 0.0f, 0.02f, 0.5f, true},
                      CoverageCase{"circle, corner", SpriteShape::Circle, 0.0f, 0.08f, 0.08f, false},
                      CoverageCase{"circle, centre", SpriteShape::Circle, 0.0f, 0.5f, 0.5f, true},
                      CoverageCase{"circle, top", SpriteShape::Circle, 0.0f, 0.5f, 0.02f, true}));

TEST(GlesRasterizer, HexagonIsTallerSoItIsRegularInItsRectangle) {
  int w = 0, h = 0;
  SpriteRasterizer::PictureSize(Cell(SpriteShape::Hexagon, {1, 1, 1, 1}), kSize, w, h);
  EXPECT_EQ(w, kSize);
  EXPECT_EQ(h, 148);  // 128 × 2/√3
  // The size worked out beforehand and the size of the picture drawn have to agree.
  const RasterImage img = SpriteRasterizer::Rasterize(Cell(SpriteShape::Hexagon, {1, 1, 1, 1}), kSize);
  EXPECT_EQ(img.width, w);
  EXPECT_EQ(img.height, h);
  // A regular hexagon: its vertices at the top and bottom, its flat sides left and right.
  EXPECT_GE(img.Alpha(w / 2, 1), 100);
  // One row in from a tip the hexagon is only about five pixels wide, so partial coverage is
  // accepted there, while the straight sides must be practically opaque.
  EXPECT_GE(img.Alpha(w / 2, h - 2), 100);
  EXPECT_GE(img.Alpha(1, h / 2), 250);
  EXPECT_GE(img.Alpha(w - 2, h / 2), 250);
}

TEST(GlesRasterizer, SizeIsClampedAndBadNumbersDoNotBreakIt) {
  // The fill mixes NaN, values beyond both ends of the unit range and infinity. Only the picture's
  // dimensions and buffer size are checked afterwards, not the colours that come out.
  SpriteDesc d = Cell(SpriteShape::RoundedSquare, {NAN, 2.0f, -1.0f, INFINITY});
  d.cornerRadius = NAN;
  d.markingSize = INFINITY;
  // A marking is switched on so that the infinite marking size has something to apply to.
  d.marking = SpriteMarking::Dot;
  const RasterImage tiny = SpriteRasterizer::Rasterize(d, 0);
  EXPECT_EQ(tiny.width, SpriteRasterizer::kMinSize);
  const RasterImage huge = SpriteRasterizer::Rasterize(d, 1 << 20);
  EXPECT_EQ(huge.width, SpriteRasterizer::kMaxSize);
  // Four channels per pixel. The width is widened first so that the whole product is computed as
  // std::size_t.
  EXPECT_EQ(huge.rgba.size(), static_cast<std::size_t>(huge.width) * huge.height * 4);
}

// --- the light treatment ---

TEST(GlesRasterizer, BevelLightensTheTopDarkensTheBottomAndKeepsTheFillInTheMiddle) {
  const Color fill{0.8f, 0.4f, 0.2f, 1};
  for (SpriteShape shape : {SpriteShape::RoundedSquare, SpriteShape::Hexagon, SpriteShape::Circle}) {
    const RasterImage img = SpriteRasterizer::Rasterize(Cell(shape, fill), kSize);
    const int cx = img.width / 2, cy = img.height / 2;
    ExpectRgb(img, cx, cy, fill);
    // Four rows in from the edge, so that edge pixels, dimmed by their partial alpha, are not
    // mistaken for shading.
    const int top = 4;
    // The fill's sum is 204 + 102 + 51 = 357, so the top band must exceed roughly 417 and the
    // bottom band stay below roughly 297.
    EXPECT_GT(Luma(img, cx, top), Luma(img, cx, cy) + 60) << "top band, shape " << static_cast<int>(shape);
    EXPECT_LT(Luma(img, cx, img.height - 1 - top), Luma(img, cx, cy) - 60) << "bottom band, shape " << static_cast<int>(shape);
  }
  // Without the bevel the face is flat all the way up.
  const RasterImage flat = SpriteRasterizer::Rasterize(Cell(SpriteShape::RoundedSquare, fill, SpriteMarking::None, false), kSize);
  ExpectRgb(flat, kSize / 2, 4, fill);
  ExpectRgb(flat, kSize / 2, kSize - 5, fill);
}

TEST(GlesRasterizer, ColoursArePremultiplied) {
  const RasterImage img = SpriteRasterizer::Rasterize(Cell(SpriteShape::RoundedSquare, {1.0f, 0.5f, 0.0f, 0.5f}), kSize);
  const int c = kSize / 2;
  // Half alpha is 127.5, stored as about 128. Full red times half alpha gives the same, and half
  // green gives 0.5 × 0.5 × 255 = 63.75, about 64.
  EXPECT_NEAR(img.Alpha(c, c), 128, 1);
  EXPECT_NEAR(img.Channel(c, c, 0), 128, 1);
  EXPECT_NEAR(img.Channel(c, c, 1), 64, 1);
  // In premultiplied form no colour channel may exceed alpha. The bevel is on here, so its
  // highlight is held to this too, as are the anti-aliased edges.
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      for (int ch = 0; ch < 3; ++ch) ASSERT_LE(img.Channel(x, y, ch), img.Alpha(x, y));
}

// --- markings ---

struct MarkingCase {
  SpriteMarking marking;
  bool centreMarked;  // a ring leaves its middle to the fill
};

class GlesRasterizerMarking : public ::testing::TestWithParam<MarkingCase> {};

TEST_P(GlesRasterizerMarking, DarkerShadeCentredWithinFortyPercent) {
  const MarkingCase c = GetParam();
  const Color fill{0.2f, 0.7f, 0.5f, 1};
  for (SpriteShape shape : {SpriteShape::RoundedSquare, SpriteShape::Hexagon}) {
    const RasterImage plain = SpriteRasterizer::Rasterize(Cell(shape, fill), kSize);
    // Kept in a variable because the expected marking colour and the allowed reach are both read
    // from it. It differs from the plain cell only in its marking.
    const SpriteDesc desc = Cell(shape, fill, c.marking);
    const RasterImage marked = SpriteRasterizer::Rasterize(desc, kSize);
    const int cx = marked.width / 2, cy = marked.height / 2;
    if (c.centreMarked) ExpectRgb(marked, cx, cy, desc.MarkingColor(), 3);
    else ExpectRgb(marked, cx, cy, fill);
    // Every changed pixel is darker and lies in the middle 40 % (plus its anti-aliased edge).
    const float reach = 0.5f * desc.markingSize * static_cast<float>(kSize) + 1.5f;
    // With a marking size of 0.4 the reach is 0.5 × 0.4 × 128 + 1.5 = 27.1 pixels. It is based on
    // kSize for both axes, so the hexagon's extra height allows no taller marking.
    int changed = 0;
    for (int y = 0; y < marked.height; ++y)
      for (int x = 0; x < marked.width; ++x) {
        // A summed difference of up to 3, one level per channel, counts as rounding and not as
        // part of the marking.
        if (std::abs(Luma(marked, x, y) - Luma(plain, x, y)) <= 3) continue;
        ++changed;
        EXPECT_LT(Luma(marked, x, y), Luma(plain, x, y));
        // Adding 0.5 measures from the pixel's centre, which keeps the limit equal on both sides
        // of the middle.
        ASSERT_LE(std::fabs(static_cast<float>(x) + 0.5f - static_cast<float>(marked.width) / 2), reach) << x << "," << y;
        ASSERT_LE(std::fabs(static_cast<float>(y) + 0.5f - static_cast<float>(marked.height) / 2), reach) << x << "," << y;
      }
    // At least 274 of the 16,384 pixels must change; without this the loop above would also pass
    // for a marking that draws nothing.
    EXPECT_GT(changed, kSize * kSize / 60) << SpriteMarkingName(c.marking);
  }
}

// None is left out, since it changes no pixel and would fail the count. The last argument names
// each test after its marking; GoogleTest needs these names to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(GlesAll, GlesRasterizerMarking,
                         ::testing::Values(MarkingCase{SpriteMarking::Dot, true}, MarkingCase{SpriteMarking::HBar, true},
                                           MarkingCase{SpriteMarking::Ring, false},
                                           MarkingCase{SpriteMarking::DiagonalStripe, true},
                                           MarkingCase{SpriteMarking::Triangle, true},
                                           MarkingCase{SpriteMarking::Cross, true}),
                         [](const auto& param) { return std::string(SpriteMarkingName(param.param.marking)); });

TEST(GlesRasterizer, MarkingsTellApart) {
  // Each marking leaves a different pattern: no two agree on every pixel.
  const SpriteMarking all[] = {SpriteMarking::None,     SpriteMarking::Dot,      SpriteMarking::HBar,
                               SpriteMarking::Ring,     SpriteMarking::DiagonalStripe,
                               SpriteMarking::Triangle, SpriteMarking::Cross};
  std::vector<RasterImage> pictures;
  // Drawn at 48 pixels, so the markings must differ at a small size too. The unmarked cell is
  // among them, which means each marking must also differ from no marking at all.
  for (SpriteMarking m : all) pictures.push_back(SpriteRasterizer::Rasterize(Cell(SpriteShape::RoundedSquare, {0.9f, 0.8f, 0.3f, 1}, m), 48));
  for (std::size_t i = 0; i < pictures.size(); ++i)
    for (std::size_t j = i + 1; j < pictures.size(); ++j) EXPECT_NE(pictures[i].rgba, pictures[j].rgba) << i << " vs " << j;
}

// --- icons ---

TEST(GlesRasterizer, EveryIconIsAShapeInsideItsSquare) {
  for (const char* name : {"bomb", "trash", "video", "hand", "undo", "settings", "home", "retry", "close"}) {
    EXPECT_TRUE(SpriteRasterizer::IsKnownIcon(name));
    SpriteDesc d;
    d.shape = SpriteShape::Icon;
    d.icon = name;
    const RasterImage img = SpriteRasterizer::Rasterize(d, kSize);
    // An assertion that ends the test, because the loops and corner probes below rely on a picture
    // of this size.
    ASSERT_EQ(img.width, kSize) << name;
    int opaque = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) opaque += img.Alpha(x, y) > 127;
    // The limits come to about 1,311 and 13,107 of 16,384 pixels, which rules out both a nearly
    // empty picture and a filled square.
    const double share = static_cast<double>(opaque) / (kSize * kSize);
    EXPECT_GT(share, 0.08) << name;
    EXPECT_LT(share, 0.80) << name;
    // Clear margins: nothing touches the picture's corners.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{kSize - 1, 0}, std::pair{0, kSize - 1}, std::pair{kSize - 1, kSize - 1}})
      EXPECT_EQ(img.Alpha(x, y), 0) << name;
  }
}

TEST(GlesRasterizer, BombIsDarkWithALitFuse) {
  SpriteDesc d;
  d.shape = SpriteShape::Icon;
  d.icon = "bomb";
  d.fill = Color::FromHex("#23262F");
  const RasterImage img = SpriteRasterizer::Rasterize(d, kSize);
  // The body: the fill itself, below and left of the middle.
  ExpectRgb(img, At(0.40f, kSize), At(0.65f, kSize), d.fill);
  // The spark: warm, bright pixels at the upper right.
  int warm = 0;
  // Searches rows 0 to 41 and columns 85 to 127. The body's own colour (35, 38, 47) is far too
  // dark to be counted as warm.
  for (int y = 0; y < kSize / 3; ++y)
    for (int x = kSize * 2 / 3; x < kSize; ++x)
      warm += img.Channel(x, y, 0) > 200 && img.Channel(x, y, 1) > 120 && img.Channel(x, y, 2) < 120;
  EXPECT_GT(warm, 20);
}

TEST(GlesRasterizer, UnknownIconGivesNothing) {
  SpriteDesc d;
  d.shape = SpriteShape::Icon;
  d.icon = "kettle";
  EXPECT_FALSE(SpriteRasterizer::IsKnownIcon("kettle"));
  // An unknown name yields an empty picture, not a substitute shape.
  EXPECT_TRUE(SpriteRasterizer::Rasterize(d, kSize).Empty());
}

// --- panels ---

TEST(GlesRasterizer, PanelIsNineSliceWithItsCornerAsBorder) {
  SpriteDesc d;
  d.shape = SpriteShape::Panel;
  d.cornerRadius = 0.06f;
  // For a rounded panel the size is that of one corner, not of the whole picture: two corners of
  // 24 and a middle of 2 pixels make 50.
  const RasterImage img = SpriteRasterizer::Rasterize(d, 24);
  EXPECT_EQ(img.sliceBorder, 24);
  EXPECT_EQ(img.width, 50);
  EXPECT_EQ(img.height, 50);
  EXPECT_EQ(img.Alpha(0, 0), 0);
  // With a corner radius of 24 the curve is centred on (24, 24), and this pixel's centre is about
  // 29 away from it.
  EXPECT_EQ(img.Alpha(3, 3), 0);  // inside the corner's square, outside its curve
  EXPECT_GE(img.Alpha(24, 1), 250);
  EXPECT_GE(img.Alpha(25, 25), 250);
  // No rounding: a solid block to stretch, no slices.
  d.cornerRadius = 0;
  const RasterImage block = SpriteRasterizer::Rasterize(d, 24);
  EXPECT_EQ(block.sliceBorder, 0);
  EXPECT_EQ(block.Alpha(0, 0), 255);
}

TEST(GlesRasterizer, EveryGameSpriteCanBeDrawn) {
  // Has to come first: it fills the library that Names() and Find() read below.
  Zorvik::Plenthor::Content::RegisterGameSprites();
  const auto names = SpriteLibrary::Names();
  // Guards the loop, which would pass without checking anything if no sprites were registered.
  ASSERT_GE(names.size(), 14u);
  for (const std::string& name : names) {
    const SpriteDesc* d = SpriteLibrary::Find(name);
    ASSERT_NE(d, nullptr);
    const RasterImage img = SpriteRasterizer::Rasterize(*d, 48);
    ASSERT_FALSE(img.Empty()) << name;
    int opaque = 0;
    // Counts only full opacity, so a sprite that is translucent all over would fail.
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) opaque += img.Alpha(x, y) == 255;
    EXPECT_GT(opaque, 0) << name;
  }
}

// --- atlas packing ---

TEST(GlesAtlasPacker, PlacesWithoutOverlapKeepingTheGapUntilFull) {
  constexpr int kPage = 256, kPad = 2;
  AtlasPacker packer(kPage, kPage, kPad);
  struct Placed {
    int x, y, w, h;
  };
  std::vector<Placed> placed;
  // A mix of wide, tall and tiny rectangles. Seven of them cover 8,987 pixels, so 400 requests ask
  // for nearly eight times the area of the page and are sure to fill it.
  const int sizes[][2] = {{40, 40}, {17, 30}, {64, 12}, {5, 5}, {90, 33}, {33, 90}, {12, 12}};
  for (int i = 0; i < 400; ++i) {
    const int w = sizes[i % 7][0], h = sizes[i % 7][1];
    int x = -1, y = -1;
    // A refusal skips this rectangle and does not end the loop, since a smaller one may still fit.
    if (!packer.Insert(w, h, x, y)) continue;
    ASSERT_GE(x, kPad);
    ASSERT_GE(y, kPad);
    ASSERT_LE(x + w + kPad, kPage);
    ASSERT_LE(y + h + kPad, kPage);
    for (const Placed& p : placed) {
      // Two rectangles are apart if any one of four separations holds, gap included: beside one 40
      // wide at x = 2, the next may start at x = 44.
      const bool apart = x >= p.x + p.w + kPad || p.x >= x + w + kPad || y >= p.y + p.h + kPad || p.y >= y + h + kPad;
      ASSERT_TRUE(apart) << "(" << x << "," << y << ") against (" << p.x << "," << p.y << ")";
    }
    placed.push_back({x, y, w, h});
  }
  EXPECT_GT(placed.size(), 20u);
  EXPECT_GT(packer.Used(), 0.5f);
  int x = 0, y = 0;
  EXPECT_FALSE(packer.Insert(40, 40, x, y));  // full by now
  packer.Reset();
  // After a reset the page is empty again, so the first rectangle goes to the top-left position,
  // one gap in from both edges.
  EXPECT_TRUE(packer.Insert(40, 40, x, y));
  EXPECT_EQ(x, kPad);
  EXPECT_EQ(y, kPad);
}

TEST(GlesAtlasPacker, RejectsWhatCannotFit) {
  AtlasPacker packer(64, 64, 2);
  // Arbitrary starting values that show a refused insert leaves its output arguments untouched.
  int x = 7, y = 7;
  EXPECT_FALSE(packer.Insert(0, 10, x, y));
  EXPECT_FALSE(packer.Insert(10, -1, x, y));
  EXPECT_FALSE(packer.Insert(61, 10, x, y));  // with a gap on both sides it needs 65
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 7);
  // 60 plus a gap on both sides is exactly 64, the largest square that fits. It also shows that
  // the refused requests took up no space.
  EXPECT_TRUE(packer.Insert(60, 60, x, y));
}

}  // namespace
}  // namespace Platform::Gles
