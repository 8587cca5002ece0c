/*
 * Builds the main screen, the two quit confirmations and the result card in code, and registers
 * their builders with Engine::Resources under "UIScreens/" paths. Each builder stretches the root
 * it is given and adds the screen's component early, because the buttons made afterwards are bound
 * to that component's methods. Colours come from the game palette, and labels that must change
 * with the theme are handed to FollowTheme. RegisterMenuTemplates has to run before
 * BuildMainScreen, which asks the GameController to spawn the main screen.
 */
#include "game/templates/MenuScreens.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/data/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Text.h"
#include "game/templates/IntroScreens.h"
#include "game/templates/CardBuild.h"
#include "game/content/Palette.h"
#include "game/presentation/ThemeSpriteHandler.h"
#include "game/presentation/ThemeTextHandler.h"
#include "game/screens/GameController.h"
#include "game/screens/GameOver.h"
#include "game/screens/MainScreen.h"
#include "game/screens/QuitconfirmGame.h"
#include "game/screens/QuitconfirmPlay.h"
#include "game/screens/WindowTransition.h"
#include "game/services/HouseAds.h"

namespace Zorvik::Plenthor::Templates {

using namespace Content;

namespace {

using Engine::Object;
using Engine::Vec2;

// Canvas units of the 1080 × 1920 portrait reference, origin at the centre, y up.

struct ModeButton {
  const char* object;
  const char* captionKey;
  // Names the same member function that the pointer below refers to; both go to the button, so
  // change them together.
  const char* handler;
  void (MainScreen::*method)();
};

void BuildMainScreenTemplate(Object& root) {
  const Palette& palette = GamePalette();
  root.StretchToParent();
  auto* screen = root.AddComponent<MainScreen>();
  AddScreenBackground(root, palette);

  AddThemedLabel(Rect("txtAppName", &root, kTop, {0, -400}, {960, 220}), "AppName", 120, palette)->SetBold(true);

  // The order here is the order on screen, top to bottom. The caption keys do not follow it: the
  // second button, btnTimer, uses "Mode04".
  const ModeButton modes[] = {
      {"btnClassic", "Mode01", "OnPlayClassicButtonPressed", &MainScreen::OnPlayClassicButtonPressed},
      {"btnTimer", "Mode04", "OnPlayTimerButtonPressed", &MainScreen::OnPlayTimerButtonPressed},
      {"btnPlus", "Mode02", "OnPlayPlusButtonPressed", &MainScreen::OnPlayPlusButtonPressed},
      {"btnBomb", "Mode03", "OnPlayBombPressed", &MainScreen::OnPlayBombPressed},
      {"btnHexa", "Mode05", "OnPlayHexaButtonPressed", &MainScreen::OnPlayHexaButtonPressed},
  };
  // Five buttons land at 250, 40, -170, -380 and -590. Each is 160 tall, which leaves 50 units
  // between them and puts the foot of the last one at -670.
  constexpr float kFirstY = 250, kPitch = 210;
  float y = kFirstY;
  for (const ModeButton& m : modes) {
    AddSolidButton(&root, m.object, kCentre, {0, y}, {680, 160}, m.captionKey, 66, screen, m.handler, m.method,
                   kModeButtonColor);
    y -= kPitch;
  }

  // The language button in the top left corner; the settings menu's button takes the right one.
  Object* language = AddButton(&root, "btnLanguage", {0, 1}, {120, -120}, {128, 128}, "", 0, screen, "BtnTrans",
                               &MainScreen::BtnTrans, palette, palette.emptyCell);
  // The mark is the same in every language, so it is set as plain text and has no caption key.
  auto* mark = Stretched("Text", language)->AddComponent<Engine::Text>("Aa");
  mark->SetFontSize(52);
  mark->SetAlignment(Engine::Text::Alignment::Center);
  mark->SetColor(palette.text.dark);
  // The mark covers the whole button, so it must let presses through to it.
  mark->raycastTarget = false;
  FollowTheme(mark, palette.text);

  // Below the mode buttons and clear of the banner along the screen's bottom: shown only while
  // the store takes no changes, with room for two lines.
  constexpr float kNoteHeight = 124;
  // Puts the note's lower edge 8 units above the banner. Its top is then at the banner's height
  // less 828, which stays under the last mode button's foot at -670 while the banner is lower than
  // 158 units.
  constexpr float kNoteY = -1920.0f / 2 + Plus::HouseBanner::kHeight + 8 + kNoteHeight / 2;  // the reference height
  Object* note = Rect("txtStoreNote", &root, kCentre, {0, kNoteY}, {960, kNoteHeight});
  FollowTheme(AddLabel(note, "TxtStoreNotKept", 40, palette.text.dark), palette.text);
  // Starts hidden; the screen component keeps the pointer so that it can show the note later.
  note->SetActive(false);
  screen->storeNote = note;
}

// A confirmation card over a dimming layer, sliding in and out with its transition.
template <class Dialog>
void BuildQuitDialog(Object& root, const std::string& messageKey) {
  const Palette& palette = GamePalette();
  root.StretchToParent();
  // Dialog must be a component type with OnCloseButtonPressed and OnOkButtonPressed, since both
  // are bound below.
  auto* dialog = root.AddComponent<Dialog>();
  Object* panel = AddDialogCard(root, {0, 0}, {880, 640}, palette);
  AddThemedLabel(Rect("txtTitle", panel, kCentre, {0, 220}, {800, 100}), "TxtWarning", 68, palette)->SetBold(true);
  AddThemedLabel(Rect("txtMessage", panel, kCentre, {0, 50}, {800, 220}), messageKey, 50, palette);
  // Close and OK are 340 wide with centres at -200 and 200, so 60 units stay free between them.
  AddSecondaryButton(panel, "btnClose", {-200, -200}, {340, 130}, "BtnClose", 56, dialog, "OnCloseButtonPressed",
                     &Dialog::OnCloseButtonPressed, palette);
  AddSolidButton(panel, "btnOk", kCentre, {200, -200}, {340, 130}, "BtnOk", 56, dialog, "OnOkButtonPressed",
                 &Dialog::OnOkButtonPressed, kOkColor);
}

// The result card over a dimming layer: the title, why the game ended, the score, the best
// score, and the ways on.
void BuildGameOverScreen(Object& root) {
  const Palette& palette = GamePalette();
  root.StretchToParent();
  auto* screen = root.AddComponent<GameOver>();
  // Shared by the card and the title's width, so that a change to the card also changes the room
  // left beside the cross.
  constexpr float kCardWidth = 900;
  Object* panel = AddDialogCard(root, {0, 40}, {kCardWidth, 1180}, palette);

  // The title beside the cross, from near the card's top edge down to the reason: room for two
  // lines where a language's title needs them.
  AddThemedLabel(Rect("txtTitle", panel, kCentre, {0, 467}, {TitleWidthBesideCross(kCardWidth), 196}), "TxtGameOver", 84,
                 palette)
      ->SetBold(true);
  // The three value boxes are stacked tightly: the reason spans 335 to 235, the score 230 to 10
  // and the best score 5 to -85. Only 5 units separate them, so making one taller means moving its
  // neighbours.
  Engine::Text* reason = AddValue(Rect("txtGameOverReason", panel, kCentre, {0, 285}, {820, 100}), 56, palette.text.dark);
  FollowTheme(reason, palette.text);
  Engine::Text* score = AddValue(Rect("txtScore", panel, kCentre, {0, 120}, {820, 220}), 180, palette.text.dark);
  score->SetBold(true);
  FollowTheme(score, palette.text);
  Engine::Text* best = AddValue(Rect("txtBestScore", panel, kCentre, {0, -40}, {820, 90}), 56, palette.text.dark);
  FollowTheme(best, palette.text);
  // These labels are built without a caption key; the GameOver component is given them to fill in.
  screen->txtScore = score;
  screen->txtBestScore = best;
  screen->txtGameOverReason = reason;

  AddSolidButton(panel, "btnRetry", kCentre, {0, -220}, {640, 150}, "BtnRetry", 64, screen, "OnRetryButtonPressed",
                 &GameOver::OnRetryButtonPressed, kOkColor);
  // Home and Share, each 310 wide and centred 165 to either side, span -320 to 320 together, the
  // same width as the retry button above.
  AddSecondaryButton(panel, "btnHome", {-165, -410}, {310, 140}, "BtnHome", 48, screen, "OnHomeButtonPressed",
                     &GameOver::OnHomeButtonPressed, palette);
  AddSecondaryButton(panel, "btnShare", {165, -410}, {310, 140}, "BtnShare", 48, screen, "OnShareButtonPressed",
                     &GameOver::OnShareButtonPressed, palette);
  AddCloseCross(panel, screen, "OnCloseButtonPressed", &GameOver::OnCloseButtonPressed, palette);
}

}  // namespace

void RegisterMenuTemplates() {
  Engine::Resources::Register("UIScreens/MainScreen", [](Object& root) { BuildMainScreenTemplate(root); });
  // Both confirmations come from one builder and differ only in the component type and the message
  // key.
  Engine::Resources::Register("UIScreens/Quit-Confirm-Game",
                              [](Object& root) { BuildQuitDialog<QuitconfirmGame>(root, "TxtQuitGame"); });
  Engine::Resources::Register("UIScreens/Quit-Confirm-Play",
                              [](Object& root) { BuildQuitDialog<QuitconfirmPlay>(root, "TxtGameWillBeOver"); });
  Engine::Resources::Register("UIScreens/GameOver", [](Object& root) { BuildGameOverScreen(root); });
  RegisterIntroTemplates();
}

void BuildMainScreen() {
  Engine::Scene* scene = Engine::Scene::Current();
  GameController* root = GameController::instance.Get();
  // Without a scene or an application root nothing can be spawned, so this logs the error and
  // leaves the stack as it was.
  if (!scene || !root) {
    Engine::Log::Error("no application root to open the main screen with");
    return;
  }
  // Makes a repeated call harmless: a second main screen is not put on the stack.
  if (scene->FindObjectOfType<MainScreen>(true)) return;
  root->SpawnUIScreen("MainScreen", true);
}

}  // namespace Zorvik::Plenthor::Templates
