/*
 * Drives a slider both from code and with a pointer, and checks its value, its notices and the
 * anchors of its fill and handle. The fixture builds the track, hands the two child rects to the
 * slider and records each notice in a list. Comparing that whole list shows missing and surplus
 * notices alike, in order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace Engine::UiTest {
namespace {

// Track 400 × 40 at the canvas centre; fill stretched over it vertically, handle 40 wide.
class UiSlider : public UiWorld {
protected:
  void SetUp() override {
    UiWorld::SetUp();
    Object* root = Box("Volume", {0, 0}, {400, 40});
    Object* fillArea = Object::Create("Fill Area", root);
    fillArea->StretchToParent();
    fill = Object::Create("Fill", fillArea);
    fill->SetAnchors({0, 0}, {0, 1});
    Object* handleArea = Object::Create("Handle Slide Area", root);
    handleArea->StretchToParent();
    handle = Object::Create("Handle", handleArea);
    handle->SetAnchors({0, 0}, {0, 1});
    handle->SetSizeDelta({40, 0});
    slider = root->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->onValueChanged.Subscribe([this](float v) { seen.push_back(v); });
  }
  Object* fill = nullptr;
  Object* handle = nullptr;
  Slider* slider = nullptr;
  std::vector<float> seen;
};

TEST_F(UiSlider, ValueIsClampedAndNotifiedOnChange) {
  slider->SetValue(0.25f);
  slider->SetValue(0.25f);  // unchanged: no notice
  slider->SetValue(3);
  // NaN must leave no entry in the list; the quiet -1 after it is clamped to 0, also without one.
  slider->SetValue(std::nanf(""));
  slider->SetValueWithoutNotify(-1);
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.0f}));
  EXPECT_EQ(slider->Value(), 0.0f);

  slider->SetRange(10, 20);  // the value follows the range, quietly
  EXPECT_EQ(slider->Value(), 10.0f);
  slider->SetValue(17.5f);
  // (17.5 - 10) / (20 - 10) = 0.75, so the fill's right anchor sits there and its width is 0.75 ×
  // 400 = 300.
  EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.75f);
  EXPECT_EQ(fill->AnchorMin().x, 0.0f);
  EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.75f);
  EXPECT_EQ(fill->AnchorMax().y, 1.0f);
  EXPECT_FLOAT_EQ(handle->AnchorMin().x, 0.75f);
  EXPECT_FLOAT_EQ(handle->AnchorMax().x, 0.75f);
  EXPECT_EQ(fill->RectSize(), (Vec2{300, 40}));

  // The width is 0 here, so a plain division for the normalized value would be 0 / 0; it has to
  // come out as 0.
  slider->SetRange(5, 5);  // an empty range
  EXPECT_EQ(slider->Value(), 5.0f);
  EXPECT_EQ(slider->NormalizedValue(), 0.0f);
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.0f, 17.5f}));
}

TEST_F(UiSlider, PressAndDragSetTheValueAlongTheTrack) {
  Down(ScreenAt({-100, 0}));  // a quarter along the 400 px track
  Frame();
  EXPECT_NEAR(slider->Value(), 0.25f, 1e-5f);
  // Both moves and the release are queued for one frame, and each move still gives its own notice:
  // 300 / 400 = 0.75, then 1. The release at the same spot adds none.
  MoveTo(ScreenAt({100, 5}));
  MoveTo(ScreenAt({900, 5}));  // beyond the end: clamped
  Up(ScreenAt({900, 5}));
  Frame();
  const std::vector<float> expected{0.25f, 0.75f, 1.0f};
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-5f);

  slider->interactable = false;
  // The track's left end would mean 0, so a value still at 1 shows the press was ignored.
  Down(ScreenAt({-200, 0}));
  Up(ScreenAt({-200, 0}));
  Frame();
  EXPECT_EQ(slider->Value(), 1.0f);
}

}  // namespace
}  // namespace Engine::UiTest
