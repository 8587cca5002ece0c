/*
 * Checks how a canvas sizes and places itself to fill the screen seen through a camera, and how
 * points pass between screen, world, canvas and rectangle. The tests share the objects of the
 * UiWorld fixture, change the screen or the camera, and then call Frame or Refresh so that the
 * canvas lays itself out before positions are read. Expected values are worked out from the screen
 * size, the orthographic size and the scale factor.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectUtility.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace Engine::UiTest {
namespace {

// Mostly used on screen pixels and canvas units; the one comparison in world units passes a
// tighter value.
constexpr float kTol = 1e-3f;

void ExpectNear(Vec2 actual, Vec2 expected, float tol = kTol) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
}

// Corner 0 is the lower left and corner 2 the upper right, with screen y counted upwards.
Vec2 CornerOnScreen(const Object* o, const Camera* cam, int corner) {
  Vec3 corners[4];
  o->WorldCorners(corners);
  return cam->WorldToScreenPoint(corners[corner]).XY();
}

// One row: the screen in pixels, the width or height match from 0 to 1, and the scale factor
// expected.
struct ScaleCase {
  float width, height, match, factor;
};

// WithParamInterface adds the table row to the UiWorld fixture without changing that fixture.
class UiCanvasScale : public UiWorld, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(UiCanvasScale, FactorAndCanvasLayoutFollowTheScreen) {
  const ScaleCase c = GetParam();
  Screen::SetSize(c.width, c.height);
  auto* scaler = canvasObject->AddComponent<CanvasScaler>();
  scaler->matchWidthOrHeight = c.match;
  EXPECT_NEAR(scaler->ScaleFactor(), c.factor, 1e-5f);

  Frame();  // the canvas lays itself out at the input step
  EXPECT_NEAR(canvas->ScaleFactor(), c.factor, 1e-5f);
  // On a 1080 x 2340 screen with factor 1.21875 the canvas is about 886.15 x 1920 units.
  ExpectNear(canvasObject->RectSize(), {c.width / c.factor, c.height / c.factor});
  // For that same screen this is 1.21875 * 10 / 2340, about 0.005208, and 1920 canvas units of it
  // make the 10 world units the camera sees.
  const float unit = c.factor * 10.0f / c.height;  // orthographic size 5: 10 world units high
  EXPECT_NEAR(canvasObject->LocalScale().x, unit, 1e-7f);
  EXPECT_NEAR(canvasObject->LocalScale().y, unit, 1e-7f);
  EXPECT_EQ(canvasObject->LocalScale().z, 1.0f);
  EXPECT_EQ(canvasObject->WorldPosition(), (Vec3{0, 0, 90}));  // camera z -10 + plane distance 100
  // The whole canvas covers exactly the screen.
  ExpectNear(CornerOnScreen(canvasObject, camera, 0), {0, 0});
  ExpectNear(CornerOnScreen(canvasObject, camera, 2), {c.width, c.height});
}

// Match 0 takes the width ratio to a 1080 x 1920 reference and match 1 the height ratio: 1536 /
// 1080 is 1.4222 and 2048 / 1920 is 1.0667. The last row has ratios 2 and 0.5, which must cancel
// to 1; a plain average would give 1.25.
INSTANTIATE_TEST_SUITE_P(Table, UiCanvasScale,
                         ::testing::Values(ScaleCase{1080, 1920, 0, 1.0f}, ScaleCase{1080, 1920, 1, 1.0f},
                                           ScaleCase{1080, 2340, 0, 1.0f}, ScaleCase{1080, 2340, 1, 1.21875f},
                                           ScaleCase{1536, 2048, 0, 1.4222222f},
                                           ScaleCase{1536, 2048, 1, 1.0666667f},
                                           // an even match of a screen twice as wide and half as high
                                           ScaleCase{2160, 960, 0.5f, 1.0f}));

// Each bad reference is bad on the side its match selects, so the answer must be 1 and not a
// division by 0 or a negative factor.
TEST(UiCanvasScaler, UnusableReferenceGivesOne) {
  EXPECT_EQ(CanvasScaler::ScaleFactorFor({1080, 1920}, {0, 1920}, 0), 1.0f);
  EXPECT_EQ(CanvasScaler::ScaleFactorFor({1080, 1920}, {1080, -5}, 1), 1.0f);
  // A match outside [0, 1] is clamped.
  EXPECT_NEAR(CanvasScaler::ScaleFactorFor({1080, 2340}, {1080, 1920}, 7), 1.21875f, 1e-6f);
}

using UiCamera = UiWorld;

TEST_F(UiCamera, ScreenWorldScreenRoundTripThroughCameraAndCanvas) {
  Screen::SetSize(1080, 2340);
  cameraObject->SetLocalPosition({2, -3, -10});
  camera->SetOrthographicSize(6);
  canvasObject->AddComponent<CanvasScaler>()->matchWidthOrHeight = 1;  // scale 1.21875
  Frame();

  EXPECT_NEAR(camera->PixelsPerWorldUnit(), 195.0f, 1e-4f);  // 2340 px over 12 units
  // The view is 12 units high around y -3, so its lower edge is at -9; half the width is 540 /
  // 195, about 2.77 units left of the camera's x.
  const Vec3 lowerLeft = camera->ScreenToWorldPoint({0, 0, 10});
  EXPECT_NEAR(lowerLeft.x, 2 - 540.0f / 195, 1e-5f);
  EXPECT_NEAR(lowerLeft.y, -9.0f, 1e-5f);
  EXPECT_NEAR(lowerLeft.z, 0.0f, 1e-6f);  // camera z + screen z
  const Vec3 center = camera->ScreenToWorldPoint({540, 1170, 0});
  EXPECT_EQ(center, (Vec3{2, -3, -10}));

  // The last point lies off the screen: the conversions must not clamp.
  const Vec2 points[] = {{0, 0}, {540, 1170}, {1080, 2340}, {123.5f, 2001}, {-40, 2500}};
  for (Vec2 s : points) {
    SCOPED_TRACE(::testing::Message() << s.x << "," << s.y);
    const Vec3 world = camera->ScreenToWorldPoint({s.x, s.y, 0});
    ExpectNear(camera->WorldToScreenPoint(world).XY(), s);

    // Canvas units are reference pixels from the centre.
    const Vec2 cp = canvas->ScreenToCanvasPoint(s);
    // Screen (0, 0) becomes about (-443.08, -960).
    ExpectNear(cp, {(s.x - 540) / 1.21875f, (s.y - 1170) / 1.21875f});
    ExpectNear(canvas->CanvasToScreenPoint(cp), s);

    // A UI object put at that canvas point sits where the camera maps the screen point.
    Object* marker = Object::Create("marker", canvasObject);
    // With both anchors in the middle, the anchored position counts from the canvas centre, as the
    // canvas point does.
    marker->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    marker->SetAnchoredPosition(cp);
    ExpectNear(marker->WorldPosition().XY(), world.XY(), 1e-4f);
    Object::DestroyImmediate(marker);
  }
}

// The steps build on each other: a camera is passed over when it is disabled, when its object is
// inactive, or when it is not marked as main, and with none left the result is null.
TEST_F(UiCamera, MainIsTheFirstEnabledMainCameraOnAnActiveObject) {
  Object* second = Object::Create("Second");
  auto* cam2 = second->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), camera);
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), cam2);
  camera->SetEnabled(true);
  cameraObject->SetActive(false);
  EXPECT_EQ(Camera::Main(), cam2);
  cam2->SetMain(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  cameraObject->SetActive(true);
  EXPECT_EQ(Camera::Main(), camera);

  // The canvas follows its own camera when it has one, else the main one.
  second->SetLocalPosition({50, 60, -20});
  canvas->Refresh();
  EXPECT_EQ(canvasObject->WorldPosition(), (Vec3{0, 0, 90}));
  canvas->worldCamera = cam2;
  canvas->Refresh();
  EXPECT_EQ(canvasObject->WorldPosition(), (Vec3{50, 60, 80}));
  // worldCamera is not reset by hand, so the canvas itself has to go back to the main camera once
  // its own is gone.
  Object::DestroyImmediate(second);
  canvas->Refresh();
  EXPECT_EQ(canvasObject->WorldPosition(), (Vec3{0, 0, 90}));
}

TEST_F(UiCamera, RenderTargetAndOneShotRenderRequest) {
  auto target = std::make_shared<RenderTarget>();
  target->width = 4;
  target->height = 2;
  camera->SetTargetTexture(target);
  EXPECT_EQ(camera->TargetTexture().get(), target.get());
  // 4 x 2 pixels at three bytes each.
  EXPECT_EQ(target->ByteSize(), 24u);
  EXPECT_FALSE(camera->ConsumeRenderRequest());
  camera->RequestRender();
  // Two requests before a read count as one, and reading it clears it.
  camera->RequestRender();
  EXPECT_TRUE(camera->ConsumeRenderRequest());
  EXPECT_FALSE(camera->ConsumeRenderRequest());
  camera->SetTargetTexture(nullptr);
  EXPECT_EQ(camera->TargetTexture(), nullptr);
}

using UiCanvasRect = UiWorld;

// There is no scaler, so one canvas unit is one pixel. The panel's upper right corner is at (1030,
// 1820), and the badge hangs from it by (-20, -30), which puts its own corner at (1010, 1790).
TEST_F(UiCanvasRect, StretchedAndPointAnchoredChildrenFollowTheScreen) {
  Object* panel = Object::Create("Panel", canvasObject);
  panel->StretchToParent();
  panel->SetSizeDelta({-100, -200});  // 50 px margins left and right, 100 top and bottom
  Object* badge = Object::Create("Badge", panel);
  badge->SetAnchors({1, 1}, {1, 1});
  badge->SetPivot({1, 1});
  badge->SetSizeDelta({200, 100});
  badge->SetAnchoredPosition({-20, -30});
  Frame();

  EXPECT_EQ(panel->RectSize(), (Vec2{980, 1720}));
  EXPECT_EQ(badge->RectSize(), (Vec2{200, 100}));
  ExpectNear(CornerOnScreen(panel, camera, 0), {50, 100});
  ExpectNear(CornerOnScreen(panel, camera, 2), {1030, 1820});
  ExpectNear(CornerOnScreen(badge, camera, 2), {1010, 1790});
  ExpectNear(CornerOnScreen(badge, camera, 0), {810, 1690});

  // Only the height grows, by 420 pixels: the panel stretches with it, while the badge keeps its
  // size and offset and moves up with the corner.
  Screen::SetSize(1080, 2340);
  Frame();
  EXPECT_EQ(panel->RectSize(), (Vec2{980, 2140}));
  EXPECT_EQ(badge->RectSize(), (Vec2{200, 100}));
  EXPECT_EQ(badge->AnchoredPosition(), (Vec2{-20, -30}));
  ExpectNear(CornerOnScreen(badge, camera, 2), {1010, 2210});
  ExpectNear(CornerOnScreen(panel, camera, 2), {1030, 2240});

  // Screen points against the badge rectangle.
  EXPECT_TRUE(RectUtility::RectangleContainsScreenPoint(badge, {900, 2150}, camera));
  // The badge ends at x 1010 and y 2210, so this point is past its right edge and the next one
  // above its top.
  EXPECT_FALSE(RectUtility::RectangleContainsScreenPoint(badge, {1015, 2150}, camera));
  EXPECT_FALSE(RectUtility::RectangleContainsScreenPoint(badge, {900, 2215}, camera));
  Vec2 local;
  ASSERT_TRUE(RectUtility::ScreenPointToLocalPointInRectangle(badge, {1010, 2210}, camera, local));
  ExpectNear(local, {0, 0});  // the pivot is the badge's top-right corner
  ASSERT_TRUE(RectUtility::ScreenPointToLocalPointInRectangle(badge, {910, 2160}, camera, local));
  ExpectNear(local, {-100, -50});
  EXPECT_FALSE(RectUtility::ScreenPointToLocalPointInRectangle(nullptr, {0, 0}, camera, local));
  // A zero scale flattens the rectangle to a line, so no single local point answers to a screen
  // point.
  badge->SetLocalScale({0, 1, 1});
  EXPECT_FALSE(RectUtility::ScreenPointToLocalPointInRectangle(badge, {910, 2160}, camera, local));
}

// The canvas centre then lies at half the 1080 x 1920 screen, and canvas points are pixels counted
// from there.
TEST_F(UiCanvasRect, WithoutAnyCameraTheCanvasIsInScreenPixels) {
  Object::DestroyImmediate(cameraObject);
  canvas->Refresh();
  EXPECT_EQ(canvasObject->WorldPosition(), (Vec3{540, 960, 0}));
  ExpectNear(canvas->ScreenToCanvasPoint({0, 0}), {-540, -960});
  ExpectNear(canvas->CanvasToScreenPoint({100, 0}), {640, 960});
}

}  // namespace
}  // namespace Engine::UiTest
