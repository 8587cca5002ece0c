/*
 * Tests how queued pointer input becomes events on UI objects: raycasting, bubbling to the nearest
 * handler, drag thresholds, clicks, and what happens when the event system or its targets vanish
 * midway. Recorder components write the events they receive into one shared journal, and tests
 * compare it with the expected lines. Down, MoveTo and Up queue input and Frame delivers it, so
 * whatever is queued before one Frame is handled in one go. Take empties the journal as it returns
 * it, so each comparison covers just what happened since the last one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerCancelHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace Engine::UiTest {
namespace {

using Lines = std::vector<std::string>;

// A function-local static, shared by all recorders so that the order between different objects is
// kept. It outlives a test, which is why SetUp clears it.
Lines& Journal() {
  static Lines j;
  return j;
}

Lines Take() {
  Lines j = Journal();
  Journal().clear();
  return j;
}

// Journals "<object>:<event>"; optionally runs `react` right after journalling `reactOn`.
class Journalling : public Component {
public:
  std::string reactOn;
  std::function<void()> react;

protected:
  void Note(const std::string& what) {
    // The entry is written before the reaction, which may destroy this object; nothing after fn()
    // may touch a member.
    Journal().push_back(GetObject()->Name() + ":" + what);
    if (what == reactOn && react) {
      const std::function<void()> fn = react;  // the reaction may destroy this component
      fn();
    }
  }
};

class PressRecorder : public Journalling, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
};

class DragRecorder : public Journalling, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
  void OnBeginDrag(PointerEventData&) override { Note("beginDrag"); }
  void OnDrag(PointerEventData& e) override {
    Note("drag(" + std::to_string(static_cast<int>(e.delta.x)) + "," + std::to_string(static_cast<int>(e.delta.y)) + ")");
  }
  void OnEndDrag(PointerEventData&) override { Note("endDrag"); }
};

class ClickRecorder : public Journalling, public IPointerClickHandler {
public:
  void OnPointerClick(PointerEventData&) override { Note("click"); }
};

// Everything: pressed and dragged by itself.
class FullRecorder : public Journalling,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  void OnBeginDrag(PointerEventData&) override { Note("beginDrag"); }
  void OnDrag(PointerEventData& e) override {
    Note("drag(" + std::to_string(static_cast<int>(e.delta.x)) + "," + std::to_string(static_cast<int>(e.delta.y)) + ")");
  }
  void OnEndDrag(PointerEventData&) override { Note("endDrag"); }
};

// Kept apart from FullRecorder so that the tests using that one show a cancelled press ending
// without any event.
class CancelRecorder : public FullRecorder, public IPointerCancelHandler {
public:
  void OnPointerCancel(PointerEventData&) override { Note("cancel"); }
};

class UiEventSystem : public UiWorld {
protected:
  void SetUp() override {
    UiWorld::SetUp();
    Journal().clear();
  }
  void Tap(Vec2 canvasPoint) {
    Down(ScreenAt(canvasPoint));
    Up(ScreenAt(canvasPoint));
    Frame();
  }
};

TEST_F(UiEventSystem, RaycastFindsTargetsTopMostFirst) {
  Object* back = Box("Back", {0, 0}, {400, 400});
  Object* front = Box("Front", {0, 0}, {200, 200}, back);
  Object* later = Box("Later", {50, 0}, {200, 200});
  auto* label = Object::Create("Label", later)->AddComponent<Text>("caption");
  label->GetObject()->StretchToParent();
  // A second canvas, later among the roots: drawn over the first.
  Object* overlay = Object::Create("Overlay");
  auto* overlayCanvas = overlay->AddComponent<Canvas>();
  Object* popup = Box("Popup", {0, 0}, {100, 100}, overlay);
  // Three boxes over the popup's area that must not be hit, for three reasons: an inactive object,
  // a disabled image, and an image that takes no raycasts.
  Box("Hidden", {0, 0}, {100, 100}, overlay)->SetActive(false);
  Box("Off", {0, 0}, {100, 100}, overlay)->GetComponent<Image>()->SetEnabled(false);
  Box("Ghost", {0, 0}, {100, 100}, overlay)->GetComponent<Image>()->raycastTarget = false;

  // Popup is on the later canvas; Later follows Back among its siblings; Front is a child and so
  // lies over Back. The label is left out because a Text takes no raycasts until told to.
  EXPECT_EQ(EventSystem::RaycastAll(ScreenAt({0, 0})), (std::vector<Object*>{popup, later, front, back}));
  EXPECT_EQ(EventSystem::RaycastAll(ScreenAt({-150, 0})), (std::vector<Object*>{back}));
  EXPECT_TRUE(EventSystem::RaycastAll(ScreenAt({-300, 0})).empty());

  label->raycastTarget = true;
  EXPECT_EQ(EventSystem::RaycastAll(ScreenAt({0, 0})),
            (std::vector<Object*>{popup, label->GetObject(), later, front, back}));
  overlayCanvas->SetEnabled(false);
  EXPECT_EQ(EventSystem::RaycastTop(ScreenAt({0, 0})), label->GetObject());
}

// A raycast leaves out subtrees whose box misses the point; a child outside its parent's rectangle
// is still found, wherever its parent or an ancestor moves.
TEST_F(UiEventSystem, RaycastFindsWhatLiesOutsideItsParentAfterEveryMove) {
  Object* panel = Box("Panel", {0, 0}, {100, 100});
  Object* holder = Object::Create("Holder", panel);  // no rectangle of its own
  Object* far = Box("Far", {300, 200}, {50, 50}, holder);
  EXPECT_EQ(EventSystem::RaycastTop(ScreenAt({300, 200})), far);
  EXPECT_EQ(EventSystem::RaycastTop(ScreenAt({0, 0})), panel);
  panel->SetAnchoredPosition({-100, 50});
  // Far keeps its offset of (300, 200) from the panel, now at (-100, 50).
  EXPECT_EQ(EventSystem::RaycastTop(ScreenAt({200, 250})), far);
  EXPECT_EQ(EventSystem::RaycastTop(ScreenAt({300, 200})), nullptr);
  holder->SetLocalScale({2, 2, 1});
  // The doubled scale doubles the offset: -100 + 600 and 50 + 400.
  EXPECT_EQ(EventSystem::RaycastTop(ScreenAt({500, 450})), far);
  // With true the object keeps its place in the world, so the panel's next move no longer affects
  // it.
  far->SetParent(canvasObject, true);
  panel->SetAnchoredPosition({0, 0});
  EXPECT_EQ(EventSystem::RaycastTop(ScreenAt({500, 450})), far);  // no longer under the panel
  Object::Create("Grown", far)->AddComponent<Image>()->GetObject()->SetSizeDelta({2000, 10});
  // The point is 900 left of Far's centre; the child's half width of 1000 reaches it, although Far
  // itself does not.
  EXPECT_EQ(EventSystem::RaycastTop(ScreenAt({-400, 450})), far->Child(0));
}

TEST_F(UiEventSystem, PressBubblesToTheNearestHandlerOfEachKind) {
  Object* panel = Box("Panel", {0, 0}, {600, 600});
  panel->AddComponent<PressRecorder>();
  Object* icon = Box("Icon", {-100, 0}, {100, 100}, panel);           // no handlers
  Object* badge = Box("Badge", {100, 0}, {100, 100}, panel);          // click only
  badge->AddComponent<ClickRecorder>();

  Down(ScreenAt({-100, 0}));
  Frame();
  const PointerEventData* data = eventSystem->PointerData(0);
  ASSERT_NE(data, nullptr);
  // The raycast keeps the object actually hit, while press and click name the ancestor whose
  // handlers answered.
  EXPECT_EQ(data->pointerPressRaycast.Get(), icon);
  EXPECT_EQ(data->pointerPress.Get(), panel);
  EXPECT_EQ(data->pointerClick.Get(), panel);
  Up(ScreenAt({-100, 0}));
  Frame();
  EXPECT_EQ(eventSystem->PointerData(0), nullptr);
  EXPECT_EQ(Take(), (Lines{"Panel:down", "Panel:up", "Panel:click"}));

  // The press goes up to the panel, the click stays with the badge's own click handler.
  Tap({100, 0});
  EXPECT_EQ(Take(), (Lines{"Panel:down", "Panel:up", "Badge:click"}));

  // Pressed on the icon, released on the badge: different click handlers, no click.
  Down(ScreenAt({-100, 0}));
  Up(ScreenAt({100, 0}));
  Frame();
  EXPECT_EQ(Take(), (Lines{"Panel:down", "Panel:up"}));

  // Nothing under the pointer: nothing happens.
  Tap({450, 0});
  EXPECT_EQ(Take(), Lines{});
}

TEST_F(UiEventSystem, DragStartsAtTheThresholdAndEndsAfterTheRelease) {
  Box("Card", {0, 0}, {300, 300})->AddComponent<FullRecorder>();
  // No scaler is in use, so canvas distances equal pixels and can be read against the threshold
  // directly.
  Down(ScreenAt({0, 0}));
  MoveTo(ScreenAt({6, 0}));  // 6 px from the press: below the 10 px threshold
  Frame();
  EXPECT_EQ(Take(), (Lines{"Card:down"}));
  MoveTo(ScreenAt({6, 8}));  // 10 px: the drag begins, and the same move is its first drag
  Frame();
  // (6, 8) is exactly 10 from the press. The delta is counted from the previous move at (6, 0), so
  // the first drag reports (0, 8) and the first 6 pixels are never reported.
  EXPECT_EQ(Take(), (Lines{"Card:beginDrag", "Card:drag(0,8)"}));
  MoveTo(ScreenAt({20, 8}));
  MoveTo(ScreenAt({20, 8}));  // no movement: no drag event
  Frame();
  EXPECT_EQ(Take(), (Lines{"Card:drag(14,0)"}));
  Up(ScreenAt({20, 8}));
  Frame();
  // Pressed and dragged by the same object, released over it: a drag is no tap, so no click.
  EXPECT_EQ(Take(), (Lines{"Card:up", "Card:endDrag"}));
}

TEST_F(UiEventSystem, ThresholdIsConfigurable) {
  eventSystem->pixelDragThreshold = 40;
  Box("Card", {0, 0}, {300, 300})->AddComponent<FullRecorder>();
  Down(ScreenAt({0, 0}));
  MoveTo(ScreenAt({39, 0}));
  // The distance is measured straight from the press, 40 here, and not along the path. The move to
  // (39, 0) brought no event of its own, so the delta is (0, 40) - (39, 0).
  MoveTo(ScreenAt({0, 40}));
  Up(ScreenAt({0, 40}));
  Frame();
  EXPECT_EQ(Take(), (Lines{"Card:down", "Card:beginDrag", "Card:drag(-39,40)", "Card:up", "Card:endDrag"}));

  // A wobble under the threshold is still a tap.
  Down(ScreenAt({0, 0}));
  MoveTo(ScreenAt({39, 0}));
  Up(ScreenAt({39, 0}));
  Frame();
  EXPECT_EQ(Take(), (Lines{"Card:down", "Card:up", "Card:click"}));
}

// A list with a button in it: the item takes the press and the list the drag. Once the drag begins
// the item is released early, so no click can follow even when the pointer comes back.
TEST_F(UiEventSystem, DragOfAParentReleasesThePressedButtonWithoutClick) {
  Object* list = Box("List", {0, 0}, {800, 800});
  list->AddComponent<DragRecorder>();
  Object* item = Box("Item", {0, 0}, {200, 200}, list);
  auto* button = item->AddComponent<Button>();
  int clicks = 0;
  button->AddListener("OnItem", [&] { ++clicks; });
  item->AddComponent<PressRecorder>();

  Down(ScreenAt({0, 0}));
  Frame();
  EXPECT_TRUE(button->IsPressed());
  MoveTo(ScreenAt({0, 30}));
  Frame();
  EXPECT_FALSE(button->IsPressed());
  // Comes without a move, so the list gets its endDrag but no second drag event.
  Up(ScreenAt({0, 0}));  // back over the item
  Frame();
  EXPECT_EQ(Take(), (Lines{"Item:down", "List:beginDrag", "Item:up", "List:drag(0,30)", "List:endDrag"}));
  EXPECT_EQ(clicks, 0);

  // Without moving, the same press is a click.
  Tap({0, 0});
  EXPECT_EQ(Take(), (Lines{"Item:down", "Item:up", "Item:click"}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventSystem, ReleaseGoesToThePressedObjectAndClicksOnlyOverIt) {
  Box("A", {-200, 0}, {200, 200})->AddComponent<PressRecorder>();
  Box("B", {200, 0}, {200, 200})->AddComponent<PressRecorder>();

  Down(ScreenAt({-200, 0}));
  MoveTo(ScreenAt({200, 0}));
  Up(ScreenAt({200, 0}));
  Frame();
  EXPECT_EQ(Take(), (Lines{"A:down", "A:up"}));

  // Out and back in before the release: still a click (nothing here drags).
  Down(ScreenAt({-200, 0}));
  MoveTo(ScreenAt({200, 0}));
  // A covers x -300 to -100, so (-250, 50) counts as over it. With no drag handler the distance
  // moved does not cost the click.
  MoveTo(ScreenAt({-250, 50}));
  Up(ScreenAt({-250, 50}));
  Frame();
  EXPECT_EQ(Take(), (Lines{"A:down", "A:up", "A:click"}));

  // Two pointers at once keep their own presses.
  Down(ScreenAt({-200, 0}), 0);
  Down(ScreenAt({200, 0}), 1);
  Up(ScreenAt({200, 0}), 1);
  Up(ScreenAt({-200, 0}), 0);
  Frame();
  EXPECT_EQ(Take(), (Lines{"A:down", "B:down", "B:up", "B:click", "A:up", "A:click"}));

  // A press reported twice without its release: the first is let go, without a click.
  Down(ScreenAt({-200, 0}));
  // Both presses use pointer 0, unlike the pair above. A's release comes before B's press.
  Down(ScreenAt({200, 0}));
  Up(ScreenAt({200, 0}));
  Frame();
  EXPECT_EQ(Take(), (Lines{"A:down", "A:up", "B:down", "B:up", "B:click"}));
}

TEST_F(UiEventSystem, ButtonClicksOnlyWhenReleasedOverItAndInteractable) {
  Object* obj = Box("BtnPlay", {0, 0}, {300, 120});
  auto* button = obj->AddComponent<Button>();
  EXPECT_EQ(button->targetGraphic.Get(), obj->GetComponent<Image>());
  int clicks = 0;
  button->AddListener("OnPlay", [&] { ++clicks; });

  Down(ScreenAt({0, 0}));
  // The button is 120 high, so 200 is outside, and (140, -50) below is just inside its edges at
  // 150 and -60.
  Up(ScreenAt({0, 200}));
  Frame();
  EXPECT_EQ(clicks, 0);
  Tap({140, -50});
  EXPECT_EQ(clicks, 1);
  button->interactable = false;
  Tap({0, 0});
  EXPECT_EQ(clicks, 1);
  button->interactable = true;
  button->SetEnabled(false);  // a disabled button is no handler: the press finds nothing
  Tap({0, 0});
  EXPECT_EQ(clicks, 1);
}

enum class Gate { DisableComponent, DeactivateObject };

class UiEventSystemGate : public UiEventSystem, public ::testing::WithParamInterface<Gate> {
protected:
  // Closes or opens the event system in one of two ways, chosen by the test parameter; the tests
  // expect the same result from both.
  void SetGate(bool open) {
    if (GetParam() == Gate::DisableComponent)
      eventSystem->SetEnabled(open);
    else
      eventSystemObject->SetActive(open);
  }
};

TEST_P(UiEventSystemGate, ClosedGateDeliversNothingAndAbandonsTheDrag) {
  Box("Card", {0, 0}, {300, 300})->AddComponent<FullRecorder>();
  Down(ScreenAt({0, 0}));
  MoveTo(ScreenAt({30, 0}));
  Frame();
  EXPECT_EQ(Take(), (Lines{"Card:down", "Card:beginDrag", "Card:drag(30,0)"}));

  // FullRecorder has no cancel handler, so the drag ends without a trace: neither up nor endDrag
  // may be journalled.
  SetGate(false);
  EXPECT_EQ(EventSystem::Current(), nullptr);
  MoveTo(ScreenAt({60, 0}));
  Up(ScreenAt({60, 0}));
  Down(ScreenAt({0, 0}), 1);
  Frame();
  EXPECT_EQ(Take(), Lines{});
  Down(ScreenAt({0, 0}), 2);  // queued while closed: dropped, not kept for later
  Frame();

  SetGate(true);
  EXPECT_EQ(EventSystem::Current(), eventSystem);
  MoveTo(ScreenAt({90, 0}), 0);  // the abandoned drag does not come back
  Up(ScreenAt({90, 0}), 0);
  Up(ScreenAt({0, 0}), 2);
  Frame();
  EXPECT_EQ(Take(), Lines{});
  EXPECT_EQ(eventSystem->PointerData(0), nullptr);

  Tap({0, 0});
  EXPECT_EQ(Take(), (Lines{"Card:down", "Card:up", "Card:click"}));
}

TEST_P(UiEventSystemGate, GateClosedByAHandlerDropsTheRestOfTheFrame) {
  auto* card = Box("Card", {0, 0}, {300, 300})->AddComponent<FullRecorder>();
  card->reactOn = "down";
  card->react = [this] { SetGate(false); };
  // All three events are queued before the frame. The first closes the gate, and the other two
  // have to be dropped within that same frame.
  Down(ScreenAt({0, 0}));
  MoveTo(ScreenAt({30, 0}));
  Up(ScreenAt({30, 0}));
  Frame();
  EXPECT_EQ(Take(), (Lines{"Card:down"}));
}

INSTANTIATE_TEST_SUITE_P(Both, UiEventSystemGate, ::testing::Values(Gate::DisableComponent, Gate::DeactivateObject));

// One row: the event that triggers the destruction, whether it is immediate or left to the end of
// the frame, whether the event system goes instead of the card, and the journal expected.
struct DestroyCase {
  const char* reactOn;
  bool immediate;
  bool destroyEventSystem;
  std::vector<std::string> expected;
};

class UiEventSystemDestroy : public UiEventSystem, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(UiEventSystemDestroy, HandlerDestroyingObjectsMidSequence) {
  const DestroyCase c = GetParam();
  Object* cardObj = Box("Card", {0, 0}, {300, 300});
  auto* card = cardObj->AddComponent<FullRecorder>();
  Object* victim = c.destroyEventSystem ? eventSystemObject : cardObj;
  card->reactOn = c.reactOn;
  // Captures copies only, so nothing it needs lives in the component it may destroy.
  card->react = [victim, immediate = c.immediate] {
    if (immediate)
      Object::DestroyImmediate(victim);
    else
      Object::Destroy(victim);
  };
  // The card's events all wait in one frame, so whatever follows the chosen one is processed with
  // the victim already destroyed or marked.
  Down(ScreenAt({0, 0}));
  MoveTo(ScreenAt({30, 0}));
  MoveTo(ScreenAt({40, 0}));
  Up(ScreenAt({40, 0}));
  Frame();
  EXPECT_EQ(Take(), c.expected);
  MoveTo(ScreenAt({50, 0}));
  Up(ScreenAt({50, 0}));
  Frame();
  EXPECT_EQ(Take(), Lines{});
  // A throw that was caught and logged would not show in the journal.
  EXPECT_FALSE(Log::Contains("threw", LogLevel::Error));

  if (c.destroyEventSystem) {
    EXPECT_EQ(EventSystem::Current(), nullptr);
    return;
  }
  // The event system is not left holding the dead press.
  Box("Other", {0, 400}, {200, 200})->AddComponent<PressRecorder>();
  Tap({0, 400});
  EXPECT_EQ(Take(), (Lines{"Other:down", "Other:up", "Other:click"}));
}

// Rows with Destroy expect the same silence as those with DestroyImmediate: a marked object gets
// nothing more. In the beginDrag rows the drag of the same move is dropped, and after up the
// endDrag is. The drags come from moves to 30 and then 40, hence (30,0) and (10,0).
INSTANTIATE_TEST_SUITE_P(
    Cases, UiEventSystemDestroy,
    ::testing::Values(DestroyCase{"down", true, false, {"Card:down"}},
                      DestroyCase{"down", false, false, {"Card:down"}},
                      DestroyCase{"beginDrag", true, false, {"Card:down", "Card:beginDrag"}},
                      DestroyCase{"drag(30,0)", false, false, {"Card:down", "Card:beginDrag", "Card:drag(30,0)"}},
                      DestroyCase{"up", true, false, {"Card:down", "Card:beginDrag", "Card:drag(30,0)",
                                                      "Card:drag(10,0)", "Card:up"}},
                      DestroyCase{"down", true, true, {"Card:down"}},
                      DestroyCase{"beginDrag", false, true, {"Card:down", "Card:beginDrag"}}));

// Runs each listed way of losing the pointer against both a plain press and a drag. In each the
// card gets a single cancel, with no up, click or endDrag.
TEST_F(UiEventSystem, WhatTakesThePointerAwayCancelsAPressOrDragInsteadOfReleasingIt) {
  CancelRecorder* card = Box("Card", {0, 0}, {300, 300})->AddComponent<CancelRecorder>();
  struct Case {
    const char* what;
    std::function<void()> take;
    std::function<void()> giveBack;
  };
  // CancelPointers drops the presses but leaves the event system running, so its row has nothing
  // to give back.
  const std::vector<Case> cases = {
      {"disabled", [&] { eventSystem->SetEnabled(false); }, [&] { eventSystem->SetEnabled(true); }},
      {"focus lost", [&] { scene.BroadcastFocus(false); }, [&] { scene.BroadcastFocus(true); }},
      {"paused", [&] { scene.BroadcastPause(true); }, [&] { scene.BroadcastPause(false); }},
      {"taken on purpose", [&] { eventSystem->CancelPointers(); }, [] {}},
  };
  for (const Case& c : cases) {
    for (const bool dragging : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (dragging ? ", dragging" : ", pressed"));
      Down(ScreenAt({0, 0}));
      if (dragging) MoveTo(ScreenAt({40, 0}));
      Frame();
      Take();
      // No frame runs before the journal is read: the cancel has to arrive during this call.
      c.take();
      // Told once, and nothing that a release would bring.
      EXPECT_EQ(Take(), (Lines{"Card:cancel"}));
      c.giveBack();
      // The pointer was never released, so the rest of its movement arrives after the cancel and
      // has to be ignored.
      MoveTo(ScreenAt({60, 0}));
      Up(ScreenAt({60, 0}));
      Frame();
      EXPECT_EQ(Take(), Lines{});
      // The next press starts afresh.
      Tap({0, 0});
      EXPECT_EQ(Take(), (Lines{"Card:down", "Card:up", "Card:click"}));
    }
  }
  // With nothing pressed there is nothing to tell.
  eventSystem->CancelPointers();
  scene.BroadcastFocus(false);
  scene.BroadcastFocus(true);
  EXPECT_EQ(Take(), Lines{});
  EXPECT_NE(card, nullptr);
}

}  // namespace
}  // namespace Engine::UiTest
