// The window stack in the app's main scene: what opening a screen does to it, the back action by
// the top screen's name, the quit confirmations, and that no back action leaves it empty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/Palette.h"
#include "game/presentation/ThemeManager.h"
#include "game/gameplay/GamePlay.h"
#include "game/savegame/GameDataManager.h"
#include "game/screens/GameController.h"
#include "game/screens/InputManager.h"
#include "game/screens/MainScreen.h"
#include "game/screens/ScreenLoader.h"
#include "game/screens/WindowTransition.h"
#include "tests/support/TestWorld.h"

using namespace Zorvik::Plenthor;
using Names = std::vector<std::string>;

namespace {

// Starts the whole app anew for each test and keeps the scene's GameController at hand. The tests
// call the controller or click real buttons, then read the stack as a list of window names.
class ScreensStack : public Tessera::Testing::TestWorld {
protected:
  // The order matters: the base class prepares the test world, StartApp builds the app in it, and
  // one frame runs before the controller is looked up. A missing controller ends the set-up here,
  // so no test body runs with a null root.
  void SetUp() override {
    TestWorld::SetUp();
    StartApp();
    Frames(1);
    root = GameController::instance.Get();
    ASSERT_NE(root, nullptr);
  }

  void TearDown() override {
    TestWorld::TearDown();
  }

  // The names run from the bottom of the stack to its top, so the last one is the screen that the
  // back action looks at.
  Names Stack() const { return root->WindowNames(); }

  // The button bound to `handler` under `screen`, clicked as the event path would.
  void Press(Engine::Object* screen, const std::string& handler) {
    // An ASSERT in a void helper leaves only the helper. The failure is recorded, but the calling
    // test goes on with its next line.
    ASSERT_NE(screen, nullptr);
    // The first button with a matching listener is clicked and the search ends there, so a handler
    // bound to two buttons still runs through one click.
    for (auto* b : screen->GetComponentsInChildren<Engine::Button>())
      if (b->HasListener(handler)) {
        b->Click();
        return;
      }
    FAIL() << "no button bound to " << handler << " on " << screen->Name();
  }

  // Frames until the input gate is open again (at most 2 s).
  int FramesUntilGateOpens() {
    // Returns the number of frames it ran, which is 0 when the gate is already open. The cap of
    // 120 turns a gate that stays shut into a count the caller can reject instead of an endless
    // loop.
    int n = 0;
    while (!InputManager::isTouchAvailable && n < 120) {
      Frames(1);
      ++n;
    }
    return n;
  }

  // Points into the running app. After Restart() it has to be read again from
  // GameController::instance, as the tests with a table of cases do.
  GameController* root = nullptr;
};

TEST_F(ScreensStack, TheMainScreenIsTheBottomOfTheStackFromTheStart) {
  EXPECT_EQ(Stack(), Names{"MainScreen"});
  Engine::Object* main = root->PeekWindow();
  ASSERT_NE(main, nullptr);
  // The screen hangs directly under the canvas the controller holds, and that canvas is the
  // scene's root object named "Canvas". Spawned screens are expected under the same parent.
  EXPECT_EQ(main->Parent(), root->UICanvas.Get());
  EXPECT_EQ(root->UICanvas.Get(), scene().FindRoot("Canvas"));
  EXPECT_NE(main->GetComponent<MainScreen>(), nullptr);
  // Its own start step pushed it again, which the stack refused.
  Frames(2);
  EXPECT_EQ(Stack(), Names{"MainScreen"});
}

TEST_F(ScreensStack, TheMainScreenShowsTheGameAndItsModesInTheTheme) {
  Engine::Object* main = root->PeekWindow();
  ASSERT_NE(main, nullptr);
  Engine::Object* title = main->FindDeep("txtAppName");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetComponent<Engine::Text>()->GetText(), "Tessera");
  const std::pair<const char*, const char*> modes[] = {{"btnClassic", "Classic"}, {"btnTimer", "Timer"},
                                                       {"btnPlus", "Plus"},       {"btnBomb", "Bomb"},
                                                       {"btnHexa", "Hexa"}};
  for (const auto& [object, caption] : modes) {
    Engine::Object* button = main->FindDeep(object);
    ASSERT_NE(button, nullptr) << object;
    EXPECT_EQ(button->FindChild("Text")->GetComponent<Engine::Text>()->GetText(), caption);
  }
  const auto& palette = Zorvik::Plenthor::Content::GamePalette();
  auto* background = main->FindChild("Background")->GetComponent<Engine::Image>();
  // The app starts in the dark theme. The switch to light below is checked with no frame in
  // between, so the colours have to change within the ToggleThemeStatus call itself.
  EXPECT_EQ(background->GetColor(), palette.background.dark);
  ThemeManager::instance()->ToggleThemeStatus(false);
  EXPECT_EQ(background->GetColor(), palette.background.light);
  EXPECT_EQ(title->GetComponent<Engine::Text>()->GetColor(), palette.text.light);
}

TEST_F(ScreensStack, SpawnUIScreenNamesPlacesAndPushesOnlyWhenAsked) {
  Engine::Object* dialog = root->SpawnUIScreen("Quit-Confirm-Game", true);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Name(), "Quit-Confirm-Game");
  EXPECT_EQ(dialog->Parent(), root->UICanvas.Get());
  EXPECT_TRUE(dialog->ActiveInHierarchy());
  // The extra parentheses keep the preprocessor from taking the comma inside the braces as the end
  // of a macro argument. The two-name lists below need them for the same reason.
  EXPECT_EQ(dialog->SizeDelta(), (Engine::Vec2{0, 0}));
  EXPECT_EQ(root->PeekWindow(), dialog);
  EXPECT_EQ(Stack(), (Names{"MainScreen", "Quit-Confirm-Game"}));

  // Untracked: shown, not pushed.
  Engine::Object* loose = root->SpawnUIScreen("Quit-Confirm-Play", false);
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(Stack(), (Names{"MainScreen", "Quit-Confirm-Game"}));

  // No such template: nothing opens and the stack stays.
  EXPECT_EQ(root->SpawnUIScreen("NoSuchScreen", true), nullptr);
  EXPECT_EQ(Stack(), (Names{"MainScreen", "Quit-Confirm-Game"}));
}

TEST_F(ScreensStack, ADialogOpensWithItsTransition) {
  Engine::Object* dialog = root->SpawnUIScreen("Quit-Confirm-Play", true);
  ASSERT_NE(dialog, nullptr);
  auto* transition = dialog->GetComponent<WindowTransition>();
  ASSERT_NE(transition, nullptr);
  ASSERT_NE(transition->BackLay.Get(), nullptr);
  ASSERT_NE(transition->WindowContent.Get(), nullptr);
  EXPECT_EQ(transition->WindowContent->Name(), "panel");
  // Half a second is longer than the opening transition, so the back layer and the panel are read
  // at rest: the layer at its full opening alpha and the panel at x = 0.
  Seconds(0.5);
  EXPECT_NEAR(transition->BackLay->GetColor().a, WindowTransition::kBackLayAlpha, 1e-3);
  EXPECT_NEAR(transition->WindowContent->LocalPosition().x, 0, 1e-3);
}

TEST_F(ScreensStack, APlayScreenReplacesTheTopScreenAtOnce) {
  struct Case {
    GameMode mode;
    const char* templateName;
  };
  for (const Case& c : {Case{GameMode::classic, "GamePlay"}, Case{GameMode::hexa, "GamePlay_hex"}}) {
    SCOPED_TRACE(c.templateName);
    // Each case needs its own main screen to replace, so the app is restarted and the controller
    // is read again from its instance.
    Restart();
    Frames(1);
    root = GameController::instance.Get();
    // A handle turns false once its object is destroyed, which a plain pointer could not show.
    Engine::Handle<Engine::Object> main = root->PeekWindow();
    ASSERT_TRUE(main);
    Engine::Log::Clear();
    // The mode is set before the screen is spawned, so the new play screen already finds it.
    GamePlay::GamePlayMode = c.mode;
    Engine::Object* play = root->SpawnUIScreen(c.templateName, true);
    ASSERT_NE(play, nullptr);
    // A spawned screen carries its template's name, so the hexagonal one would stay
    // "GamePlay_hex". The stack reads names when asked, not when pushed, which is why the new name
    // shows in the check below.
    play->SetName("GamePlay");
    EXPECT_FALSE(main);  // gone before the next frame
    EXPECT_EQ(Stack(), Names{"GamePlay"});
    EXPECT_FALSE(Engine::Log::Contains("", Engine::LogLevel::Error));
    Frames(1);
    EXPECT_EQ(GamePlay::instance.Get(), play->GetComponent<GamePlay>());
  }
}

TEST_F(ScreensStack, APlayScreenOnAnEmptyStackDestroysNothing) {
  // PopWindow takes the main screen off the stack but does not destroy it. With nothing on the
  // stack to replace, opening the play screen must leave this popped screen alive.
  Engine::Handle<Engine::Object> main = root->PopWindow();
  ASSERT_TRUE(main);
  ASSERT_TRUE(Stack().empty());
  ASSERT_NE(root->SpawnUIScreen("GamePlay", true), nullptr);
  EXPECT_TRUE(main);
  EXPECT_EQ(Stack(), Names{"GamePlay"});
}

TEST_F(ScreensStack, PushWindowRefusesAScreenAlreadyOnTheStack) {
  Engine::Object* main = root->PeekWindow();
  Engine::Object* dialog = root->SpawnUIScreen("Quit-Confirm-Game", true);
  // Three pushes that must change nothing: a screen further down the stack, the screen on top, and
  // null.
  root->PushWindow(main);
  root->PushWindow(dialog);
  root->PushWindow(nullptr);
  EXPECT_EQ(Stack(), (Names{"MainScreen", "Quit-Confirm-Game"}));
}

TEST_F(ScreensStack, PopWindowLogsTheTopsNameAsADebugLineAndPeekLeavesItThere) {
  Engine::Object* dialog = root->SpawnUIScreen("Quit-Confirm-Game", true);
  EXPECT_EQ(root->PeekWindow(), dialog);
  EXPECT_EQ(Stack().size(), 2u);
  EXPECT_EQ(root->PopWindow(), dialog);
  const auto lines = Engine::Log::Take();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().text, "Quit-Confirm-Game  pop");
  // A diagnostic for whoever works on the game: not an error, and not in the player's terminal.
  EXPECT_EQ(lines.back().level, Engine::LogLevel::Debug);
  EXPECT_EQ(Stack(), Names{"MainScreen"});

  // This pop takes the main screen. The log is cleared after it, so the next pop, on an empty
  // stack, is shown to return null and to write no line.
  root->PopWindow();
  Engine::Log::Clear();
  EXPECT_EQ(root->PopWindow(), nullptr);
  EXPECT_EQ(root->PeekWindow(), nullptr);
  EXPECT_TRUE(Engine::Log::Lines().empty());
}

TEST_F(ScreensStack, TheBackActionDecidesByTheTopScreensName) {
  // One row is one start situation: which screens are opened, the stack expected after one back
  // press, and whether that press shuts the input gate.
  struct Case {
    const char* name;
    bool playFirst;      // the play screen replaces the main screen first
    const char* dialog;  // opened over the start, or null
    Names after;
    bool gateClosed;
  };
  // Back on the main or play screen adds a confirmation and leaves the gate open, while back on
  // another screen closes it and shuts the gate. In the third row Quit-Confirm-Game lies over
  // MainScreen, the press removes it, and MainScreen alone remains.
  const Case cases[] = {
      {"MainScreen", false, nullptr, {"MainScreen", "Quit-Confirm-Game"}, false},
      {"GamePlay", true, nullptr, {"GamePlay", "Quit-Confirm-Play"}, false},
      {"a dialog", false, "Quit-Confirm-Game", {"MainScreen"}, true},
      {"an introduction", false, "PlusModeIntroScreen", {"MainScreen"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Frames(1);
    root = GameController::instance.Get();
    if (c.playFirst) {
      ASSERT_NE(OpenPlayScreen(GameMode::classic), nullptr);
    }
    if (c.dialog) {
      ASSERT_NE(root->SpawnUIScreen(c.dialog, true), nullptr);
    }
    Frames(1);
    // The gate must be open before the press. Otherwise a shut gate afterwards would say nothing
    // about the back action.
    ASSERT_TRUE(InputManager::isTouchAvailable);
    root->OnBackButtonPressed();
    EXPECT_EQ(Stack(), c.after);
    EXPECT_EQ(InputManager::isTouchAvailable, !c.gateClosed);
  }
}

TEST_F(ScreensStack, TheHexagonalPlayScreenAnswersBackWithTheQuitDialog) {
  // The hexagonal screen has a template of its own but stands on the stack as "GamePlay", so the
  // back action treats it like the square one.
  ASSERT_NE(OpenPlayScreen(GameMode::hexa), nullptr);
  root->OnBackButtonPressed();
  EXPECT_EQ(Stack(), (Names{"GamePlay", "Quit-Confirm-Play"}));
}

TEST_F(ScreensStack, CloseOnTheQuitDialogReturnsToTheMainScreenAndShutsTheGateHalfASecond) {
  // A queued key takes effect in the next frame that runs, so the press is followed by a frame
  // before the stack is read.
  Engine::Input::QueueKeyDown(Engine::Key::Back);
  Frames(1);
  Engine::Input::QueueKeyUp(Engine::Key::Back);
  ASSERT_EQ(Stack(), (Names{"MainScreen", "Quit-Confirm-Game"}));
  // Lets the opening transition finish, so that the slide-out starts from a dialog at rest.
  Seconds(0.6);
  Engine::Handle<Engine::Object> dialog = root->PeekWindow();
  // Takes away the sounds made so far, so the count after the press covers the click alone.
  device.TakeSounds();
  Press(dialog.Get(), "OnCloseButtonPressed");
  EXPECT_EQ(Stack(), Names{"MainScreen"});
  ASSERT_EQ(device.TakeSounds().size(), 1u);  // the click
  // The dialog slides out for 0.5 s, while the gate keeps every touch away from it.
  EXPECT_TRUE(dialog);
  // A second back press in that time is dropped.
  Engine::Input::QueueKeyDown(Engine::Key::Back);
  Frames(1);
  Engine::Input::QueueKeyUp(Engine::Key::Back);
  EXPECT_EQ(Stack(), Names{"MainScreen"});
  // The frame run for the second back press counts as the first one here. Half a second is 30
  // frames at 60 a second, and one more is allowed for the frame in which the delay runs out.
  const int closedFor = 1 + FramesUntilGateOpens();
  EXPECT_GE(closedFor, 30);
  EXPECT_LE(closedFor, 31);
  Frames(2);
  EXPECT_FALSE(dialog);
}

TEST_F(ScreensStack, TheQuitDialogsButtonsFollowTheGate) {
  Engine::Object* dialog = root->SpawnUIScreen("Quit-Confirm-Game", true);
  // The gate stays shut for 1 s while the test waits only 0.5 s, so both clicks fall in the closed
  // time. The wait is still longer than the 0.4 s an accepted OK needs to quit, so a quit that
  // slipped through would be seen.
  InputManager::instance->DisableTouchForDelay(1);
  Press(dialog, "OnCloseButtonPressed");
  Press(dialog, "OnOkButtonPressed");
  Seconds(0.5);
  EXPECT_EQ(Stack(), (Names{"MainScreen", "Quit-Confirm-Game"}));
  EXPECT_FALSE(device.quitRequested);
}

TEST_F(ScreensStack, OkOnTheQuitGameDialogEndsTheApp04SecondsLater) {
  root->OnBackButtonPressed();
  Seconds(0.6);
  Press(root->PeekWindow(), "OnOkButtonPressed");
  EXPECT_EQ(Stack(), Names{"MainScreen"});
  // 0.4 s is 24 frames at 60 a second. The quit must not have come after 23 frames and must have
  // come after 25, which leaves one frame of rounding on either side.
  Frames(23);
  EXPECT_FALSE(device.quitRequested);
  Frames(2);
  EXPECT_TRUE(device.quitRequested);
  EXPECT_TRUE(Engine::Log::Contains("Quitting Game.."));
}

TEST_F(ScreensStack, OkOnTheQuitPlayDialogLeavesOnlyANewMainScreen) {
  ASSERT_NE(OpenPlayScreen(GameMode::bomb), nullptr);
  Seconds(1);
  Engine::Handle<Engine::Object> play = root->PeekWindow();
  root->OnBackButtonPressed();
  Seconds(0.6);
  Press(root->PeekWindow(), "OnOkButtonPressed");
  // No frame runs between the click and these checks: the dialog and the play screen leave the
  // stack, the play screen is destroyed and a new main screen stands there, all within the click.
  EXPECT_EQ(Stack(), Names{"MainScreen"});
  EXPECT_FALSE(play);
  EXPECT_EQ(GamePlay::instance.Get(), nullptr);
  // The game given up left a fresh document behind.
  ASSERT_NE(GameDataManager::instance.Get(), nullptr);
  // The documents are compared as text, so any block or score left over from the abandoned game
  // would show as a difference.
  EXPECT_EQ(GameDataManager::instance->GameDoc.Serialize(), GameDataManager::FreshDocument().Serialize());
  EXPECT_FALSE(InputManager::isTouchAvailable);
}

TEST_F(ScreensStack, CloseOnTheQuitPlayDialogKeepsTheGame) {
  Engine::Handle<Engine::Object> play = OpenPlayScreen(GameMode::classic);
  Seconds(1);
  root->OnBackButtonPressed();
  Seconds(0.6);
  // Close takes only the dialog away. The play screen under it was never popped, so it is the same
  // object and the game can go on.
  Press(root->PeekWindow(), "OnCloseButtonPressed");
  EXPECT_EQ(Stack(), Names{"GamePlay"});
  EXPECT_TRUE(play);
}

TEST_F(ScreensStack, BackOnTheGameOverScreenLeavesANewMainScreenAlone) {
  Engine::Handle<Engine::Object> play = OpenPlayScreen(GameMode::classic);
  // The game-over screen as the stack sees it: a screen of that name, without a transition.
  Engine::Handle<Engine::Object> over = Engine::Object::Create("GameOver", root->UICanvas.Get());
  // The screen is made by hand and pushed directly, so the stack is GamePlay, GameOver. Back then
  // clears both and puts a new main screen in their place, with no wait for a slide-out.
  root->PushWindow(over.Get());
  root->OnBackButtonPressed();
  EXPECT_EQ(Stack(), Names{"MainScreen"});
  EXPECT_FALSE(over);
  EXPECT_FALSE(play);
  EXPECT_TRUE(InputManager::isTouchAvailable);  // this path leaves the gate alone
}

TEST_F(ScreensStack, RestartGamePlayTakesOnlyTheGameOverScreenAway) {
  Engine::Handle<Engine::Object> play = OpenPlayScreen(GameMode::classic);
  Engine::Handle<Engine::Object> over = Engine::Object::Create("GameOver", root->UICanvas.Get());
  root->PushWindow(over.Get());
  // The start is the same as in the test before, but here the play screen has to survive: only the
  // top entry is popped and destroyed.
  root->RestartGamePlay();
  EXPECT_EQ(Stack(), Names{"GamePlay"});
  EXPECT_FALSE(over);
  EXPECT_TRUE(play);
}

TEST_F(ScreensStack, BackingOutOfTheLastScreenBringsTheMainScreenBack) {
  // A lone screen on the stack, as the tutorial's play screen or a screen opened by itself.
  Engine::Object::DestroyImmediate(root->PopWindow());
  ASSERT_NE(root->SpawnUIScreen("Classic_HelpIntro", true), nullptr);
  ASSERT_EQ(Stack(), Names{"Classic_HelpIntro"});
  root->OnBackButtonPressed();
  EXPECT_EQ(Stack(), Names{"MainScreen"});
  EXPECT_FALSE(InputManager::isTouchAvailable);
}

TEST_F(ScreensStack, BackOnAnEmptyStackOnlyShutsTheGate) {
  Engine::Object::DestroyImmediate(root->PopWindow());
  // With no screen to close, no main screen is brought in either. That happens when a back action
  // removes the last entry, as in the test before.
  root->OnBackButtonPressed();
  EXPECT_TRUE(Stack().empty());
  EXPECT_FALSE(InputManager::isTouchAvailable);
}

TEST_F(ScreensStack, AScreenDestroyedBehindTheStacksBackIsNoLongerOnIt) {
  Engine::Object* dialog = root->SpawnUIScreen("Quit-Confirm-Game", true);
  // The dialog is destroyed without being popped. The stack has to skip the dead entry, so the
  // next back press is decided by "MainScreen" and opens a new dialog instead of trying to close
  // the old one.
  Engine::Object::DestroyImmediate(dialog);
  EXPECT_EQ(root->PeekWindow()->Name(), "MainScreen");
  root->OnBackButtonPressed();
  EXPECT_EQ(Stack(), (Names{"MainScreen", "Quit-Confirm-Game"}));
}

TEST_F(ScreensStack, TheInternetCountsThroughEitherNetwork) {
  using R = Engine::NetworkReachability;
  const std::pair<R, bool> cases[] = {{R::NotReachable, false}, {R::ViaCarrierDataNetwork, true}, {R::ViaLocalAreaNetwork, true}};
  for (const auto& [reach, online] : cases) {
    device.reachability = reach;
    // The cast prints the failing reachability value as a number.
    EXPECT_EQ(root->isInternetAvailable(), online) << static_cast<int>(reach);
  }
}

}  // namespace
