#include "game/templates/UiBuild.h"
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
#include "game/content/Palette.h"
#include "game/presentation/ThemeSpriteHandler.h"
#include "game/presentation/ThemeTextHandler.h"
#include "game/screens/GameController.h"
#include "game/screens/GameOver.h"
#include "game/screens/MainScreen.h"
#include "game/screens/QuitconfirmGame.h"
#include "game/screens/QuitconfirmPlay.h"
#include "game/screens/WindowTransition.h"

namespace Zorvik::Plenthor::Templates {

using namespace Content;

namespace {

using Engine::Object;
using Engine::Vec2;

// Canvas units of the 1080 × 1920 portrait reference, origin at the centre, y up.
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Engine::Color kOkColor{0.090f, 0.722f, 0.565f, 1};  // the confirming green, in both themes
constexpr Engine::Color kWhite{1, 1, 1, 1};
constexpr Engine::Color kDimmer{0, 0, 0, 0};  // the open transition fades it in

// A label in the current language; the Text itself never takes a press.
Engine::Text* AddLabel(Object* o, const std::string& key, int fontSize, Engine::Color color) {
  auto* text = o->AddComponent<Engine::Text>("");
  text->fontSize = fontSize;
  text->alignment = Engine::Text::Alignment::Center;
  text->color = color;
  text->raycastTarget = false;
  o->AddComponent<Engine::LocalizedText>(key);
  return text;
}

// The handlers read their colours when the screen is first enabled, after the build.
void FollowTheme(Engine::Image* image, const ThemeColorsPair& colors) {
  image->GetObject()->AddComponent<ThemeSpriteHandler>()->ThemeColors = colors.AsList();
}

void FollowTheme(Engine::Text* text, const ThemeColorsPair& colors) {
  text->GetObject()->AddComponent<ThemeTextHandler>()->ThemeColors = colors.AsList();
}

// A card-style button with a localized caption, calling `method` by its handler name.
template <class T>
Object* AddButton(Object* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                  const std::string& captionKey, int fontSize, T* target, const std::string& handler,
                  void (T::*method)(), const Palette& palette) {
  Object* o = Rect(name, parent, anchor, position, size);
  FollowTheme(AddImage(o, "panel", palette.board.dark, true), palette.board);
  o->AddComponent<Engine::Button>()->Bind(handler, target, method);
  if (!captionKey.empty()) FollowTheme(AddLabel(Stretched("Text", o), captionKey, fontSize, palette.text.dark), palette.text);
  return o;
}

// A secondary button on a card, in the empty cell's colour so that it reads as a button there.
template <class T>
Object* AddSecondaryButton(Object* card, const std::string& name, Vec2 position, Vec2 size, const std::string& captionKey,
                           int fontSize, T* target, const std::string& handler, void (T::*method)(),
                           const Palette& palette) {
  Object* o = Rect(name, card, kCentre, position, size);
  FollowTheme(AddImage(o, "panel", palette.emptyCell.dark, true), palette.emptyCell);
  o->AddComponent<Engine::Button>()->Bind(handler, target, method);
  FollowTheme(AddLabel(Stretched("Text", o), captionKey, fontSize, palette.text.dark), palette.text);
  return o;
}

Engine::Image* AddBackground(Object& root, const Palette& palette) {
  // Opaque and catching presses: nothing under the screen is seen or touched.
  Engine::Image* image = AddImage(Stretched("Background", &root), "", palette.background.dark, true);
  FollowTheme(image, palette.background);
  return image;
}

struct ModeButton {
  const char* object;
  const char* captionKey;
  const char* handler;
  void (MainScreen::*method)();
};

void BuildMainScreenTemplate(Object& root) {
  const Palette& palette = GamePalette();
  root.StretchToParent();
  auto* screen = root.AddComponent<MainScreen>();
  AddBackground(root, palette);

  Engine::Text* title = AddLabel(Rect("txtAppName", &root, kTop, {0, -400}, {960, 220}), "AppName", 120, palette.text.dark);
  FollowTheme(title, palette.text);

  const ModeButton modes[] = {
      {"btnClassic", "Mode01", "OnPlayClassicButtonPressed", &MainScreen::OnPlayClassicButtonPressed},
      {"btnTimer", "Mode04", "OnPlayTimerButtonPressed", &MainScreen::OnPlayTimerButtonPressed},
      {"btnPlus", "Mode02", "OnPlayPlusButtonPressed", &MainScreen::OnPlayPlusButtonPressed},
      {"btnBomb", "Mode03", "OnPlayBombPressed", &MainScreen::OnPlayBombPressed},
      {"btnHexa", "Mode05", "OnPlayHexaButtonPressed", &MainScreen::OnPlayHexaButtonPressed},
  };
  constexpr float kFirstY = 230, kPitch = 215;
  float y = kFirstY;
  for (const ModeButton& m : modes) {
    AddButton(&root, m.object, kCentre, {0, y}, {680, 160}, m.captionKey, 66, screen, m.handler, m.method, palette);
    y -= kPitch;
  }

  // The two corner buttons along the top edge.
  Object* settings = Rect("btnSettings", &root, {1, 1}, {-120, -120}, {128, 128});
  FollowTheme(AddImage(settings, "settings", palette.text.dark, true), palette.text);
  settings->AddComponent<Engine::Button>()->Bind("OnMenuButtonPressed", screen, &MainScreen::OnMenuButtonPressed);
  Object* language = AddButton(&root, "btnLanguage", {0, 1}, {120, -120}, {128, 128}, "", 0, screen, "BtnTrans",
                               &MainScreen::BtnTrans, palette);
  auto* mark = Stretched("Text", language)->AddComponent<Engine::Text>("Aa");
  mark->fontSize = 52;
  mark->alignment = Engine::Text::Alignment::Center;
  mark->color = palette.text.dark;
  mark->raycastTarget = false;
  FollowTheme(mark, palette.text);

  // Below the mode buttons: shown only while the store takes no changes.
  Object* note = Rect("txtStoreNote", &root, kCentre, {0, -830}, {960, 90});
  FollowTheme(AddLabel(note, "TxtStoreNotKept", 40, palette.text.dark), palette.text);
  note->SetActive(false);
  screen->storeNote = note;
}

// A confirmation card over a dimming layer, sliding in and out with its transition.
template <class Dialog>
void BuildQuitDialog(Object& root, const std::string& messageKey) {
  const Palette& palette = GamePalette();
  root.StretchToParent();
  auto* dialog = root.AddComponent<Dialog>();
  auto* transition = root.AddComponent<WindowTransition>();
  // The dimmer takes every press that misses the card, so the screen below is left alone.
  transition->BackLay = AddImage(Stretched("BackLay", &root), "", kDimmer, true);

  Object* panel = Rect("panel", &root, kCentre, {0, 0}, {880, 640});
  FollowTheme(AddImage(panel, "panel", palette.board.dark, true), palette.board);
  transition->WindowContent = panel;

  FollowTheme(AddLabel(Rect("txtTitle", panel, kCentre, {0, 220}, {800, 100}), "TxtWarning", 68, palette.text.dark),
              palette.text);
  FollowTheme(AddLabel(Rect("txtMessage", panel, kCentre, {0, 50}, {800, 220}), messageKey, 50, palette.text.dark),
              palette.text);

  AddSecondaryButton(panel, "btnClose", {-200, -200}, {340, 130}, "BtnClose", 56, dialog, "OnCloseButtonPressed",
                     &Dialog::OnCloseButtonPressed, palette);

  Object* ok = Rect("btnOk", panel, kCentre, {200, -200}, {340, 130});
  AddImage(ok, "panel", kOkColor, true);
  ok->AddComponent<Engine::Button>()->Bind("OnOkButtonPressed", dialog, &Dialog::OnOkButtonPressed);
  AddLabel(Stretched("Text", ok), "BtnOk", 56, kWhite);
}

// A plain label whose text the screen's component writes.
Engine::Text* AddValue(Object* o, int fontSize, Engine::Color color, const std::string& initial = std::string()) {
  auto* text = o->AddComponent<Engine::Text>(initial);
  text->fontSize = fontSize;
  text->alignment = Engine::Text::Alignment::Center;
  text->color = color;
  text->raycastTarget = false;
  return text;
}

// The result card over a dimming layer: the title, why the game ended, the score, the best
// score, and the ways on.
void BuildGameOverScreen(Object& root) {
  const Palette& palette = GamePalette();
  root.StretchToParent();
  auto* screen = root.AddComponent<GameOver>();
  auto* transition = root.AddComponent<WindowTransition>();
  transition->BackLay = AddImage(Stretched("BackLay", &root), "", kDimmer, true);

  Object* panel = Rect("panel", &root, kCentre, {0, 40}, {900, 1180});
  FollowTheme(AddImage(panel, "panel", palette.board.dark, true), palette.board);
  transition->WindowContent = panel;

  FollowTheme(AddLabel(Rect("txtTitle", panel, kCentre, {0, 470}, {820, 120}), "TxtGameOver", 84, palette.text.dark),
              palette.text);
  Engine::Text* reason = AddValue(Rect("txtGameOverReason", panel, kCentre, {0, 330}, {820, 100}), 56, palette.text.dark);
  FollowTheme(reason, palette.text);
  Engine::Text* score = AddValue(Rect("txtScore", panel, kCentre, {0, 150}, {820, 220}), 180, palette.text.dark);
  FollowTheme(score, palette.text);
  Engine::Text* best = AddValue(Rect("txtBestScore", panel, kCentre, {0, -10}, {820, 90}), 56, palette.text.dark);
  FollowTheme(best, palette.text);
  screen->txtScore = score;
  screen->txtBestScore = best;
  screen->txtGameOverReason = reason;

  Object* retry = Rect("btnRetry", panel, kCentre, {0, -200}, {640, 150});
  AddImage(retry, "panel", kOkColor, true);
  retry->AddComponent<Engine::Button>()->Bind("OnRetryButtonPressed", screen, &GameOver::OnRetryButtonPressed);
  AddLabel(Stretched("Text", retry), "BtnRetry", 64, kWhite);

  AddSecondaryButton(panel, "btnHome", {-165, -390}, {310, 140}, "BtnHome", 56, screen, "OnHomeButtonPressed",
                     &GameOver::OnHomeButtonPressed, palette);
  AddSecondaryButton(panel, "btnShare", {165, -390}, {310, 140}, "BtnShare", 56, screen, "OnShareButtonPressed",
                     &GameOver::OnShareButtonPressed, palette);

  Object* close = AddButton(panel, "btnClose", {1, 1}, {-80, -80}, {110, 110}, "", 0, screen, "OnCloseButtonPressed",
                            &GameOver::OnCloseButtonPressed, palette);
  FollowTheme(AddValue(Stretched("Text", close), 60, palette.text.dark, "X"), palette.text);
}

}  // namespace

void RegisterMenuTemplates() {
  Engine::Resources::Register("UIScreens/MainScreen", [](Object& root) { BuildMainScreenTemplate(root); });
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
  if (!scene || !root) {
    Engine::Log::Error("no application root to open the main screen with");
    return;
  }
  if (scene->FindObjectOfType<MainScreen>(true)) return;
  root->SpawnUIScreen("MainScreen", true);
}

}  // namespace Zorvik::Plenthor::Templates
