// The renderer on a real (offscreen) OpenGL ES 2 context: pixels at known places, compared with
// tolerances, since drivers differ in their last bits.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/SpriteLibrary.h"
#include "engine/ui/RenderTarget.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "platform/gles/FontFace.h"
#include "platform/gles/GlyphCache.h"
#include "platform/gles/QuadBatch.h"
#include "platform/gles/TextureAtlas.h"
#include "tests/platform/gles/GlesTestContext.h"

namespace Platform::Gles::Testing {
using namespace Engine;
namespace {

const Color kRed = Color::FromHex("#E4572E");
const Color kBlue = Color::FromHex("#3A86FF");
const Color kEmptyTint = Color::FromHex("#2A2E42");

void RegisterTestSprites() {
  SpriteDesc cell;
  cell.shape = SpriteShape::RoundedSquare;
  cell.cornerRadius = 0.18f;
  cell.bevel = true;
  cell.fill = {1, 1, 1, 1};
  SpriteLibrary::Register("gles_test_empty", cell);
  cell.fill = kRed;
  SpriteLibrary::Register("gles_test_red", cell);
  SpriteDesc hex = cell;
  hex.shape = SpriteShape::Hexagon;
  hex.cornerRadius = 0;
  hex.fill = kBlue;
  SpriteLibrary::Register("gles_test_hex", hex);
  SpriteDesc pill;
  pill.shape = SpriteShape::Panel;
  pill.cornerRadius = 0.5f;
  pill.fill = {1, 1, 1, 1};
  SpriteLibrary::Register("gles_test_pill", pill);
}

class GlesRenderer : public GlesTestContext {
protected:
  void SetUp() override {
    GlesTestContext::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    RegisterTestSprites();
  }
  void TearDown() override {
    for (const char* name : {"gles_test_empty", "gles_test_red", "gles_test_hex", "gles_test_pill"}) SpriteLibrary::Remove(name);
    GlesTestContext::TearDown();
  }
  int CountLogLines(const std::string& fragment) {
    int n = 0;
    for (const LogLine& line : Log::Lines()) n += line.text.find(fragment) != std::string::npos;
    return n;
  }
};

TEST_F(GlesRenderer, BackgroundEmptyAndFilledCellsAndHexagon) {
  AddImage("empty", "gles_test_empty", {-90, 60}, {64, 64}, kEmptyTint);
  AddImage("red", "gles_test_red", {0, 60}, {64, 64});
  const float hexHeight = 60 * 2 / std::sqrt(3.0f);
  AddImage("hex", "gles_test_hex", {90, 60}, {60, hexHeight});
  Draw();

  EXPECT_PRED2(Near, CanvasPixel(0, -120), Expected(background));
  EXPECT_PRED2(Near, CanvasPixel(-150, 150), Expected(background));
  // Cell centres show their colours: the tinted empty cell and the filled cell differ clearly.
  EXPECT_PRED2(Near, CanvasPixel(-90, 60), Expected(kEmptyTint));
  EXPECT_PRED2(Near, CanvasPixel(0, 60), Expected(kRed));
  EXPECT_FALSE(NearWithin(CanvasPixel(-90, 60), CanvasPixel(0, 60), 40));
  // The rounded corner of a cell leaves the background.
  EXPECT_PRED2(Near, CanvasPixel(-31, 91), Expected(background));
  EXPECT_PRED2(Near, CanvasPixel(-28, 60), Expected(kRed));  // the middle of its left side is filled
  // The hexagon: filled in the middle, background at the corners of its rectangle.
  EXPECT_PRED2(Near, CanvasPixel(90, 60), Expected(kBlue));
  EXPECT_PRED2(Near, CanvasPixel(90 - 27, 60 + hexHeight / 2 - 3), Expected(background));
  EXPECT_PRED2(Near, CanvasPixel(90 + 26, 60 - hexHeight / 2 + 3), Expected(background));
  EXPECT_PRED2(Near, CanvasPixel(90 - 27, 60), Expected(kBlue));  // its flat left side reaches the rectangle
}

TEST_F(GlesRenderer, LetterboxLeavesBlackBars) {
  UseViewport({80, 0, 160, kDrawable});
  AddImage("red", "gles_test_red", {0, 0}, {64, 64});
  Draw();
  const Rgb black{0, 0, 0};
  EXPECT_PRED2(Near, Drawable(10, 160), black);
  EXPECT_PRED2(Near, Drawable(78, 5), black);
  EXPECT_PRED2(Near, Drawable(242, 300), black);
  EXPECT_PRED2(Near, Drawable(310, 160), black);
  EXPECT_PRED2(Near, Drawable(81, 5), Expected(background));
  EXPECT_PRED2(Near, Drawable(238, 300), Expected(background));
  // The scene is centred in the viewport, not in the drawable's corner.
  EXPECT_PRED2(Near, Drawable(160, 160), Expected(kRed));
  EXPECT_PRED2(Near, CanvasPixel(0, 0), Expected(kRed));

  // A viewport hanging over the drawable's edge is cut off there; nothing breaks.
  UseViewport({180, -50, 240, 240});
  Draw();
  EXPECT_PRED2(Near, Drawable(100, 100), black);
  EXPECT_PRED2(Near, CanvasPixel(0, 0), Expected(kRed));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlesRenderer, RenderTargetIsDrawnOnceAtItsSizeAndReadBack) {
  AddImage("red", "gles_test_red", {0, 60}, {64, 64});
  auto target = std::make_shared<RenderTarget>();
  target->width = 80;
  target->height = 160;
  target->name = "share";
  camera->SetTargetTexture(target);
  camera->RequestRender();
  Draw();

  EXPECT_FALSE(camera->RenderRequested());
  ASSERT_EQ(target->pixels.size(), target->ByteSize());
  // The camera's 10 units high over 160 px: the cell sits at (40, 80 + 30) from the lower left,
  // rows bottom first.
  auto at = [&](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * 80 + static_cast<std::size_t>(x)) * 3;
    return Rgb{target->pixels[i], target->pixels[i + 1], target->pixels[i + 2]};
  };
  EXPECT_PRED2(Near, at(40, 110), Expected(kRed));
  EXPECT_PRED2(Near, at(40, 40), Expected(background));
  EXPECT_PRED2(Near, at(1, 1), Expected(background));
  EXPECT_PRED2(Near, at(78, 158), Expected(background));
  // The screen is drawn as usual in the same frame.
  EXPECT_PRED2(Near, CanvasPixel(0, 60), Expected(kRed));

  // Without a new request the target is left alone.
  std::fill(target->pixels.begin(), target->pixels.end(), std::uint8_t{7});
  Draw();
  EXPECT_EQ(target->pixels[0], 7);
  // A target of no size is reported, not drawn.
  target->width = 0;
  camera->RequestRender();
  Draw();
  EXPECT_TRUE(target->pixels.empty());
  EXPECT_TRUE(Log::Contains("render target \"share\"", LogLevel::Error));
  // Nor is one past the GL limits; either way the screen is drawn as before, with no GL error.
  target->width = 100000;
  camera->RequestRender();
  Draw();
  EXPECT_TRUE(target->pixels.empty());
  EXPECT_TRUE(Log::Contains("past the GL limit", LogLevel::Error));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_PRED2(Near, CanvasPixel(0, 60), Expected(kRed));
}

TEST_F(GlesRenderer, TextPutsInkInsideItsRectangleWhereItIsAligned) {
  Object* label = Object::Create("label", canvasObject);
  label->SetAnchoredPosition({0, -60});
  label->SetSizeDelta({240, 60});
  auto* text = label->AddComponent<Text>("Tessera Ωмир");
  text->SetFontSize(28);
  text->SetColor({1, 1, 1, 1});

  double meanX[3] = {0, 0, 0};
  const Text::Alignment alignments[] = {Text::Alignment::Left, Text::Alignment::Center, Text::Alignment::Right};
  for (int k = 0; k < 3; ++k) {
    text->SetAlignment(alignments[k]);
    Draw();
    int ink = 0, stray = 0;
    double sumX = 0;
    for (int y = -60 - 40; y <= -60 + 40; ++y)
      for (int x = -150; x <= 150; ++x) {
        // Pixel (x, y) covers [x, x + 1) × [y, y + 1); a glyph's side bearing may reach one pixel out.
        const bool inside = x >= -121 && x < 121 && y >= -91 && y < -29;
        const bool lit = !NearWithin(CanvasPixel(static_cast<float>(x), static_cast<float>(y)), Expected(background), 60);
        if (lit && inside) ++ink, sumX += x;
        if (lit && !inside) ++stray;
      }
    EXPECT_GT(ink, 240) << "alignment " << k;
    EXPECT_EQ(stray, 0) << "alignment " << k;
    meanX[k] = ink ? sumX / ink : 0;
  }
  EXPECT_LT(meanX[0], meanX[1] - 10);
  EXPECT_LT(meanX[1], meanX[2] - 10);
  EXPECT_NEAR(meanX[1], 0, 12);
}

TEST_F(GlesRenderer, TreeOrderActivityAndEnabledFlag) {
  Object* group = Object::Create("group", canvasObject);
  Object* below = AddImage("below", "", {0, 0}, {80, 80}, {1, 0, 0, 1}, group);
  Object* above = AddImage("above", "", {30, 0}, {80, 80}, {0, 0, 1, 1}, group);
  Draw();
  EXPECT_PRED2(Near, CanvasPixel(10, 0), (Rgb{0, 0, 255}));  // the later sibling is on top
  EXPECT_PRED2(Near, CanvasPixel(-30, 0), (Rgb{255, 0, 0}));

  above->SetSiblingIndex(0);
  Draw();
  EXPECT_PRED2(Near, CanvasPixel(10, 0), (Rgb{255, 0, 0}));

  above->GetComponent<Image>()->SetEnabled(false);
  below->SetActive(false);
  Draw();
  EXPECT_PRED2(Near, CanvasPixel(10, 0), Expected(background));

  above->GetComponent<Image>()->SetEnabled(true);
  group->SetActive(false);
  Draw();
  EXPECT_PRED2(Near, CanvasPixel(50, 0), Expected(background));
}

TEST_F(GlesRenderer, ColourAlphaBlendsOverWhatIsBelow) {
  AddImage("white", "", {0, 0}, {80, 80}, {1, 1, 1, 1});
  AddImage("half black", "", {0, 0}, {40, 40}, {0, 0, 0, 0.5f});
  AddImage("invisible", "", {0, 0}, {40, 40}, {1, 0, 0, 0});
  Draw();
  EXPECT_PRED2(Near, CanvasPixel(0, 0), (Rgb{128, 128, 128}));
  EXPECT_PRED2(Near, CanvasPixel(30, 0), (Rgb{255, 255, 255}));
}

// An opaque plain rectangle over the whole view is drawn as the clear colour, and what lies under
// it is left out; anything that does not hide the whole view that way is drawn as it is.
TEST_F(GlesRenderer, ABackdropOverTheWholeViewHidesOnlyWhatIsUnderIt) {
  struct Case {
    const char* what;
    Vec2 size;
    float alpha;
    Rgb underSpot;    // where only the red square lies under the backdrop
    Rgb cornerSpot;   // near the view's corner, outside the red square
    int quads;        // drawn: the red square, the backdrop, the blue square on top
  };
  const Rgb green{0, 255, 0}, blue{0, 0, 255}, bg = Expected(background);
  const Rgb greenOverBackground{bg.r / 2, (bg.g + 255) / 2, bg.b / 2};
  const Case cases[] = {
      {"opaque, larger than the view", {1000, 1000}, 1.0f, green, green, 1},
      {"opaque, just the view", {static_cast<float>(kDrawable), static_cast<float>(kDrawable)}, 1.0f, green, green, 1},
      {"translucent", {1000, 1000}, 0.5f, Rgb{128, 128, 0}, greenOverBackground, 3},
      {"smaller than the view", {200, 200}, 1.0f, green, Expected(background), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object* red = AddImage("red", "", {0, 0}, {80, 80}, {1, 0, 0, 1});
    Object* backdrop = AddImage("backdrop", "", {0, 0}, c.size, {0, 1, 0, c.alpha});
    Object* top = AddImage("top", "", {60, 60}, {20, 20}, {0, 0, 1, 1});
    Draw();
    EXPECT_PRED2(Near, CanvasPixel(-20, -20), c.underSpot);
    EXPECT_PRED2(Near, CanvasPixel(60, 60), blue);
    const float corner = kDrawable / 2.0f - 4;
    EXPECT_PRED2(Near, CanvasPixel(-corner, corner), c.cornerSpot);
    EXPECT_EQ(renderer->Stats().quads, c.quads);
    for (Object* o : {red, backdrop, top}) Object::DestroyImmediate(o);
  }
}

TEST_F(GlesRenderer, UnknownSpriteIsAPlainTintedRectangleReportedOnce) {
  AddImage("mystery", "no_such_sprite", {0, 0}, {50, 50}, {0, 1, 0, 1});
  Draw();
  Draw();
  EXPECT_PRED2(Near, CanvasPixel(0, 0), (Rgb{0, 255, 0}));
  EXPECT_PRED2(Near, CanvasPixel(24, 24), (Rgb{0, 255, 0}));  // square corners: no sprite shape
  EXPECT_EQ(CountLogLines("no_such_sprite"), 1);
}

TEST_F(GlesRenderer, PillPanelKeepsRoundEndsAtAnyWidth) {
  // A 240 × 60 pill: nine slices keep its ends half circles instead of stretching one ellipse.
  AddImage("pill", "gles_test_pill", {0, 0}, {240, 60}, kRed);
  Draw();
  EXPECT_PRED2(Near, CanvasPixel(0, 0), Expected(kRed));
  EXPECT_PRED2(Near, CanvasPixel(-90, 26), Expected(kRed));   // the flat top, over the end's centre
  EXPECT_PRED2(Near, CanvasPixel(-117, 0), Expected(kRed));   // the tip of the left end
  EXPECT_PRED2(Near, CanvasPixel(-117, 26), Expected(background));  // outside the round end
}

TEST_F(GlesRenderer, ParticlesAreSquaresInWorldOrLocalSpace) {
  // 5 world units from the centre to the top: 32 px to a world unit in a 320 px viewport.
  auto emitter = [](const char* name, Vec3 at, float scale, ParticleSystem::SimulationSpace space, float size) {
    Object* o = Object::Create(name);
    o->SetLocalPosition(at);
    o->SetLocalScale({scale, scale, 1});
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->simulationSpace = space;
    ps->startSpeedMin = ps->startSpeedMax = 0;
    ps->startSizeMin = ps->startSizeMax = size;
    ps->startLifetimeMin = ps->startLifetimeMax = 10;
    ps->startColor = {1, 0.5f, 0, 1};
    ps->fadeOut = false;
    ps->burstCount = 3;
    ps->Play();
    return ps;
  };
  emitter("world", {2, 2, 0}, 1, ParticleSystem::SimulationSpace::World, 0.5f);
  emitter("local", {-2, -2, 0}, 2, ParticleSystem::SimulationSpace::Local, 0.25f);
  Draw();
  const Rgb orange{255, 128, 0};
  EXPECT_PRED2(Near, CanvasPixel(64, 64), orange);
  EXPECT_PRED2(Near, CanvasPixel(64 + 6, 64 - 6), orange);
  EXPECT_PRED2(Near, CanvasPixel(64 + 10, 64), Expected(background));
  // Local space: 0.25 local units at scale 2 make the same 16 px square.
  EXPECT_PRED2(Near, CanvasPixel(-64, -64), orange);
  EXPECT_PRED2(Near, CanvasPixel(-64 + 6, -64 + 6), orange);
  EXPECT_PRED2(Near, CanvasPixel(-64 - 10, -64), Expected(background));
}

TEST_F(GlesRenderer, SliderFillIsAnOrdinaryChildImage) {
  Object* track = AddImage("track", "", {0, 0}, {200, 20}, {0.5f, 0.5f, 0.5f, 1});
  Object* area = Object::Create("Fill Area", track);
  area->StretchToParent();
  Object* fill = AddImage("Fill", "", {0, 0}, {0, 0}, {0, 1, 0, 1}, area);
  fill->SetAnchors({0, 0}, {0, 1});
  auto* slider = track->AddComponent<Slider>();
  slider->fillRect = fill;
  slider->SetValue(0.5f);
  Draw();
  EXPECT_PRED2(Near, CanvasPixel(-50, 0), (Rgb{0, 255, 0}));
  EXPECT_PRED2(Near, CanvasPixel(50, 0), (Rgb{128, 128, 128}));
}

TEST_F(GlesRenderer, SameAtlasPageMeansOneDrawCall) {
  for (int i = 0; i < 50; ++i)
    AddImage("cell", i % 2 ? "gles_test_red" : "gles_test_empty", {static_cast<float>(i % 10 * 30 - 135), static_cast<float>(i / 10 * 30 - 60)},
             {28, 28});
  AddImage("plain", "", {0, 120}, {40, 10});
  Draw();
  EXPECT_EQ(renderer->Stats().quads, 51);
  EXPECT_EQ(renderer->Stats().drawCalls, 1);
  EXPECT_EQ(renderer->Stats().atlasPages, 1);
}

TEST_F(GlesRenderer, FramesWriteOnInTheVertexBufferWhichIsRenewedOnlyWhenFull) {
  // 1,001 quads a frame: the buffer holds eight frames, so twenty frames renew it twice, and every
  // frame, the ones that renew it included, shows the same picture.
  for (int i = 0; i < 1000; ++i)
    AddImage("cell", "", {static_cast<float>(i % 40 * 7 - 140), static_cast<float>(i / 40 * 7 - 90)}, {6, 6});
  AddImage("marker", "gles_test_empty", {0, 120}, {40, 40}, kEmptyTint);  // drawn last: the end of each frame's run
  int renewals = 0;
  for (int frame = 0; frame < 20; ++frame) {
    Draw();
    ASSERT_EQ(renderer->Stats().quads, 1001);
    renewals += renderer->Stats().vertexBufferRenewals;
    EXPECT_PRED2(Near, CanvasPixel(0, 120), Expected(kEmptyTint)) << "frame " << frame;
  }
  static_assert(QuadBatch::kBufferQuads / 1001 == 8, "the buffer holds eight frames of this scene");
  EXPECT_EQ(renewals, 2);
}

TEST_F(GlesRenderer, GlyphsAreMadeOnFirstUseAndKept) {
  FontFace font;
  std::string error;
  ASSERT_TRUE(font.Load(Renderer::DefaultFontDir() + "/latin-regular.ttf", &error)) << error;
  TextureAtlas atlas(256);
  GlyphCache glyphs(atlas);
  EXPECT_EQ(atlas.PageCount(), 0);  // nothing is made before it is asked for
  const GlyphCache::Glyph* a = glyphs.Find(font, 0, font.GlyphIndex('A'), 40);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->region.Valid());
  EXPECT_GT(a->region.width, 20);
  EXPECT_EQ(glyphs.Find(font, 0, font.GlyphIndex('A'), 40), a);
  EXPECT_EQ(glyphs.Count(), 1u);
  // Another size or face is another picture; a space has none.
  EXPECT_NE(glyphs.Find(font, 0, font.GlyphIndex('A'), 42), a);
  EXPECT_NE(glyphs.Find(font, 1, font.GlyphIndex('A'), 40), a);
  const GlyphCache::Glyph* space = glyphs.Find(font, 0, font.GlyphIndex(' '), 40);
  ASSERT_NE(space, nullptr);
  EXPECT_FALSE(space->region.Valid());
  EXPECT_EQ(glyphs.Count(), 4u);
  // Clearing the atlas voids every glyph: they are made again on the next use.
  atlas.Clear();
  EXPECT_TRUE(glyphs.Find(font, 0, font.GlyphIndex('A'), 40)->region.Valid());
  EXPECT_EQ(glyphs.Count(), 1u);
  // A picture larger than a page is refused, not wrapped.
  RasterImage huge(300, 10);
  AtlasRegion r;
  EXPECT_FALSE(atlas.Add(huge, r));
  EXPECT_EQ(atlas.PageCount(), 1);
}

// Pages are small; a picture too large for one gets a page of its own size (a power of two),
// up to the largest page, and its coordinates are of that page.
TEST_F(GlesRenderer, APictureTooLargeForAPageGetsAPageOfItsOwn) {
  TextureAtlas atlas(256, 1024);
  AtlasRegion small, wide, tall, huge;
  ASSERT_TRUE(atlas.Add(RasterImage(40, 40), small));
  ASSERT_TRUE(atlas.Add(RasterImage(300, 10), wide));
  ASSERT_TRUE(atlas.Add(RasterImage(20, 700), tall));
  EXPECT_FALSE(atlas.Add(RasterImage(1030, 8), huge));
  ASSERT_EQ(atlas.PageCount(), 3);
  EXPECT_EQ(atlas.PageSize(small.page), 256);
  EXPECT_EQ(atlas.PageSize(wide.page), 512);
  EXPECT_EQ(atlas.PageSize(tall.page), 1024);
  EXPECT_FLOAT_EQ(wide.u1 - wide.u0, 300.0f / 512.0f);
  EXPECT_FLOAT_EQ(tall.v1 - tall.v0, 700.0f / 1024.0f);
  // A small picture still goes to the first page with room.
  AtlasRegion more;
  ASSERT_TRUE(atlas.Add(RasterImage(30, 30), more));
  EXPECT_EQ(more.page, small.page);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlesRenderer, DegenerateSizesKeepRunning) {
  AddImage("red", "gles_test_red", {0, 0}, {64, 64});
  for (Viewport v : {Viewport{0, 0, 0, 0}, Viewport{0, 0, 1, 1}, Viewport{-500, -500, 10, 10}, Viewport{5, 5, -3, 40},
                     Viewport{0, 0, 100000, 100000}, Viewport{2147483000, 2147483000, 2147483000, 2147483000}}) {
    UseViewport(v);
    renderer->Render(List(), v, kDrawable, kDrawable);
    renderer->Render(List(), v, 0, 0);
    renderer->Render(List(), v, 1, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << v.x << "," << v.y << " " << v.width << "x" << v.height;
  }
  std::vector<std::uint8_t> rgb;
  EXPECT_FALSE(renderer->ReadPixels(0, 0, 0, 10, rgb));
  EXPECT_FALSE(renderer->ReadPixels(-1, 0, 10, 10, rgb));
  EXPECT_TRUE(renderer->ReadPixels(0, 0, 2, 3, rgb));
  EXPECT_EQ(rgb.size(), 18u);
}

TEST_F(GlesRenderer, InitNeedsACurrentContext) {
  renderer->Release();
  SDL_GL_MakeCurrent(window(), nullptr);
  Renderer fresh;
  std::string error;
  EXPECT_FALSE(fresh.Init("", &error));
  EXPECT_NE(error.find("context"), std::string::npos) << error;
  EXPECT_FALSE(fresh.Ready());
  fresh.Render(List(), viewport, kDrawable, kDrawable);  // draws nothing, touches no GL
  SDL_GL_MakeCurrent(window(), context());
}

TEST_F(GlesRenderer, WarmingUpLeavesThePictureAndTheBindingAsTheyWere) {
  // Drawing straight onto the screen (the window's frames where the screen keeps its picture, or
  // every frame whole) the warm-up's quad lands on the screen: it must change no pixel. Into a
  // kept picture it goes into a scratch one, and the screen's framebuffer stays bound.
  AddImage("red", "gles_test_red", {0, 60}, {64, 64});
  for (const bool keptPicture : {false, true}) {
    renderer->SetRedrawChangesOnly(keptPicture);
    renderer->SetScreenKeepsPicture(false);
    Draw();
    const std::vector<std::uint8_t> before = pixels;
    const int quads = renderer->Stats().quads;
    std::string error;
    ASSERT_TRUE(renderer->WarmUp(&error)) << error;
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0) << "kept picture " << keptPicture;
    ASSERT_TRUE(renderer->ReadPixels(0, 0, kDrawable, kDrawable, pixels));
    EXPECT_EQ(pixels, before) << "kept picture " << keptPicture;
    renderer->ForgetPicture();
    Draw();  // and the next frame, drawn whole again, is the same picture and counts only its own quads
    EXPECT_EQ(pixels, before) << "kept picture " << keptPicture;
    EXPECT_EQ(renderer->Stats().quads, quads) << "kept picture " << keptPicture;
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlesRenderer, ItIsReadyOnceBothHalvesOfItsStartSucceeded) {
  // The window starts the GL half on a worker while the fonts load: either order works, and a
  // renderer missing one half draws nothing rather than touching fonts it has not got.
  AddImage("red", "gles_test_red", {0, 60}, {64, 64});
  Renderer split;
  std::string error;
  ASSERT_TRUE(split.StartGl(&error)) << error;
  EXPECT_FALSE(split.Ready());
  split.Render(List(), viewport, kDrawable, kDrawable);
  EXPECT_EQ(split.Stats().quads, 0);
  EXPECT_FALSE(split.LoadFonts("/nonexistent/fonts", &error));
  EXPECT_NE(error.find("fonts-noto-core"), std::string::npos) << error;
  EXPECT_FALSE(split.Ready());
  ASSERT_TRUE(split.LoadFonts("", &error)) << error;
  EXPECT_TRUE(split.Ready());
  ASSERT_TRUE(split.WarmUp(&error)) << error;
  split.Render(List(), viewport, kDrawable, kDrawable);
  EXPECT_GT(split.Stats().quads, 0);
  split.Release();
  EXPECT_FALSE(split.WarmUp(&error));
  EXPECT_NE(error.find("not started"), std::string::npos) << error;
}

TEST_F(GlesRenderer, TheAtlasFirstPageCanBeMadeAheadOnce) {
  TextureAtlas atlas(256);
  std::string error;
  EXPECT_EQ(atlas.PageCount(), 0);
  ASSERT_TRUE(atlas.MakeFirstPage(&error)) << error;
  EXPECT_EQ(atlas.PageCount(), 1);
  const AtlasRegion white = atlas.White(0);
  EXPECT_TRUE(white.Valid());
  ASSERT_TRUE(atlas.MakeFirstPage(&error)) << error;  // there is one already: nothing new
  EXPECT_EQ(atlas.PageCount(), 1);
  EXPECT_EQ(atlas.White(0).texture, white.texture);
}

TEST(GlesRendererInit, MissingFontSaysWhatToInstall) {
  Renderer renderer;
  std::string error;
  EXPECT_FALSE(renderer.Init("/nonexistent/fonts", &error));
  EXPECT_NE(error.find("fonts-noto-core"), std::string::npos) << error;
  EXPECT_NE(error.find("/nonexistent/fonts/fonts.tsv"), std::string::npos) << error;
  EXPECT_FALSE(renderer.Ready());
}

}  // namespace
}  // namespace Platform::Gles::Testing
