#include "game/templates/SettingsScreens.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/data/Resources.h"
#include "engine/media/AnimationClip.h"
#include "engine/media/Animator.h"
#include "game/templates/CardBuild.h"
#include "game/presentation/MusicButton.h"
#include "game/presentation/SoundButton.h"
#include "game/presentation/ThemeButton.h"
#include "game/screens/CommonDialog.h"
#include "game/screens/DateTimeManager.h"
#include "game/screens/LeaderboardCard.h"
#include "game/screens/MenuPanelFit.h"
#include "game/screens/RateButton.h"
#include "game/screens/ReviewDailogue.h"
#include "game/screens/Settings.h"
#include "game/screens/SettingsContent.h"
#include "game/services/LinkButton.h"
#include "game/templates/CrossPromotion.h"

#ifndef TESSERA_VERSION
// Fallback for a build that sets no version; the about card then shows 0.
#define TESSERA_VERSION "0"
#endif

namespace Zorvik::Plenthor::Templates {

using namespace Content;

namespace {

using Engine::Object;
using Engine::Vec2;
using Zorvik::Plus::Settings;

// The menu panel hangs from the menu button in the top right corner and grows out of it.
constexpr Vec2 kTopRight{1, 1};
constexpr Vec2 kMenuButtonPosition{-120, -120};
constexpr float kMenuButtonSide = 128;
constexpr float kPanelWidth = 820;
constexpr Vec2 kPanelPosition{-60, -200};
constexpr float kTitleHeight = 150, kRowHeight = 150, kPadding = 40;
// The maker's apps along the panel's foot.
constexpr float kAppsHeight = 250;
// The length of the open and close clips, shared by the panel's scale and the dimmer's fade so
// that both end together.
constexpr float kOpenSeconds = 0.25f, kCloseSeconds = 0.2f;
constexpr float kDimmedAlpha = 0.6f;

// The switch: a pill-shaped track, the knob X units either side of its middle.
constexpr Vec2 kTrackSize{170, 84};
// At 43 from the middle the knob's outer edge is at 43 + 36 = 79 of the track's half width 85.
// That leaves 6 units, the same as above and below it (84 - 72 = 12).
constexpr float kKnobReach = 43, kKnobSide = 72;

template <class Switch>
void AddSwitchRow(Object* panel, float y, const char* name, const char* labelKey, const Palette& palette) {
  Object* row = Rect(std::string(name) + "Row", panel, kTop, {0, y}, {kPanelWidth - 2 * kPadding, kRowHeight});
  Engine::Text* label = AddThemedLabel(Rect("Label", row, {0, 0.5f}, {250, 0}, {500, kRowHeight}), labelKey, 56, palette);
  label->SetAlignment(Engine::Text::Alignment::Left);

  Object* track = Rect(name, row, {1, 0.5f}, {-kTrackSize.x / 2, 0}, kTrackSize);
  auto* trackImage = AddImage(track, "switch_track_on", kWhite, true);
  auto* control = track->AddComponent<Switch>();
  control->trackImage = trackImage;
  Object* knob = Rect("Knob", track, kCentre, {kKnobReach, 0}, {kKnobSide, kKnobSide});
  control->btnToggleGraphics = AddImage(knob, "switch_knob", kWhite, false);
}

// A full-width row button of the menu.
template <class T>
Object* AddRowButton(Object* panel, float y, const char* name, const char* captionKey, T* target, const char* handler,
                     void (T::*method)()) {
  // Rows are stepped by the full row height, so the 24 units taken off here are the gap between
  // neighbouring buttons.
  return AddSolidButton(panel, name, kTop, {0, y}, {kPanelWidth - 2 * kPadding, kRowHeight - 24}, captionKey, 54, target,
                        handler, method, kModeButtonColor);
}

// The panel's growth goes through its fit, which keeps it clear of the banner.
void ScaleThroughFit(Engine::AnimationClip& clip) {
  clip.tracks.front().setter = [](Object* panel, float openness) {
    if (auto* fit = panel->GetComponent<Zorvik::Plus::MenuPanelFit>()) fit->SetOpenness(openness);
  };
}

void AddMenuAnimations(Object& menu) {
  auto* animator = menu.AddComponent<Engine::Animator>();
  Engine::AnimationClip grow = Engine::AnimationClip::Scale("", "Settings-Content/Panel", 0, 1, kOpenSeconds);
  grow.tracks.front().smooth = true;
  ScaleThroughFit(grow);
  animator->AddClip(Engine::AnimationClip::Combine(
      Settings::kOpenState, {grow, Engine::AnimationClip::Fade("", "Settings-Content/Dimmer", 0, kDimmedAlpha, kOpenSeconds)}));
  Engine::AnimationClip shrink = Engine::AnimationClip::Scale("", "Settings-Content/Panel", 1, 0, kCloseSeconds);
  shrink.tracks.front().smooth = true;
  ScaleThroughFit(shrink);
  // The panel goes at the end of its shrink, so the closed menu leaves nothing that takes a press.
  Engine::AnimationClip hide("", kCloseSeconds);
  hide.AddTrack(Engine::AnimationTrack("Settings-Content", Engine::AnimationTrack::Property::Active,
                                       {{0, 1}, {kCloseSeconds * 0.95f, 1}, {kCloseSeconds, 0}}));
  animator->AddClip(Engine::AnimationClip::Combine(
      Settings::kCloseState,
      {shrink, Engine::AnimationClip::Fade("", "Settings-Content/Dimmer", kDimmedAlpha, 0, kCloseSeconds), hide}));
}

// The row of the maker's pages: two social pages and its games.
template <class Link>
void AddLinkButton(Object* row, const char* name, float x, float width, const char* captionKey, Engine::Handle<Engine::Button> Link::*field) {
  Object* o = Rect(name, row, {0.5f, 0.5f}, {x, 0}, {width, kRowHeight - 24});
  AddImage(o, "panel", kModeButtonColor, true);
  auto* link = o->AddComponent<Link>();
  link->*field = o->AddComponent<Engine::Button>();
  AddLabel(Stretched("Text", o), captionKey, 38, kWhite);
}

void AddLinkRow(Object* panel, float y) {
  Object* row = Rect("Links", panel, kTop, {0, y}, {kPanelWidth - 2 * kPadding, kRowHeight});
  constexpr float kGap = 20;
  const float width = (kPanelWidth - 2 * kPadding - 2 * kGap) / 3;
  AddLinkButton(row, "btnFacebook", -(width + kGap), width, "BtnFacebook", &FacebookButton::btnfacebook);
  AddLinkButton(row, "btnTwitter", 0, width, "BtnTwitter", &TwitterButton::btnTwitter);
  AddLinkButton(row, "btnMoreGame", width + kGap, width, "TxtMoregame", &MoreGameButton::btnMoreGame);
}

// One menu: its content (the dimmer and the panel, hidden while closed) and the menu button over it.
Object* BuildMenu(Object* layer, const std::string& name, bool overGame, const Palette& palette) {
  Object* menu = Stretched(name, layer);
  menu->SetActive(false);  // shown by the screen below it
  auto* settings = menu->AddComponent<Settings>();

  Object* content = Stretched("Settings-Content", menu);
  content->SetActive(false);
  settings->SettingContent = content;
  Object* dimmer = Stretched("Dimmer", content);
  AddImage(dimmer, "", {0, 0, 0, 0}, true);
  dimmer->AddComponent<Engine::Button>()->Bind("OnOutsideMenuPressed", settings, &Settings::OnOutsideMenuPressed);

  const int buttonRows = overGame ? 2 : 5;
  const float height =
      kTitleHeight + 3 * kRowHeight + static_cast<float>(buttonRows) * kRowHeight + kAppsHeight + 2 * kPadding;
  Object* panel = Rect("Panel", content, kTopRight, kPanelPosition, {kPanelWidth, height});
  panel->SetPivot(kTopRight);
  panel->AddComponent<Zorvik::Plus::MenuPanelFit>();
  FollowTheme(AddImage(panel, "panel", palette.board.dark, true), palette.board);

  float y = -kPadding - kTitleHeight / 2;
  AddThemedLabel(Rect("txtTitle", panel, kTop, {0, y}, {kPanelWidth - 2 * kPadding, kTitleHeight}), "TxtSettings", 68, palette)->SetBold(true);
  y -= kTitleHeight / 2 + kRowHeight / 2;
  AddSwitchRow<ThemeButton>(panel, y, "ThemeButton", "TxtDarkTheme", palette);
  y -= kRowHeight;
  AddSwitchRow<SoundButton>(panel, y, "SoundButton", "TxtSound", palette);
  y -= kRowHeight;
  AddSwitchRow<MusicButton>(panel, y, "MusicButton", "TxtMusic", palette);
  y -= kRowHeight;
  if (overGame) {
    AddRowButton(panel, y, "btnRestart", "BtnRestart", settings, "OnRestartButtonPressed", &Settings::OnRestartButtonPressed);
    y -= kRowHeight;
    AddRowButton(panel, y, "btnHome", "BtnHome", settings, "OnHomeButtonPressed", &Settings::OnHomeButtonPressed);
  } else {
    Object* rate = Rect("btnRate", panel, kTop, {0, y}, {kPanelWidth - 2 * kPadding, kRowHeight - 24});
    AddImage(rate, "panel", kModeButtonColor, true);
    auto* rateButton = rate->AddComponent<RateButton>();
    rateButton->btnRate = rate->AddComponent<Engine::Button>();
    AddLabel(Stretched("Text", rate), "BtnRate", 54, kWhite);
    y -= kRowHeight;
    AddRowButton(panel, y, "btnLeaderboard", "BtnLeaderboard", settings, "OnLeaderBoardButtonPressed",
                 &Settings::OnLeaderBoardButtonPressed);
    y -= kRowHeight;
    AddRowButton(panel, y, "btnAbout", "BtnAbout", settings, "OnAboutButtonPressed", &Settings::OnAboutButtonPressed);
    y -= kRowHeight;
    AddRowButton(panel, y, "btnInvite", "BtnInvite", settings, "OnShareTextButtonPressed",
                 &Settings::OnShareTextButtonPressed);
    // The game has no achievements yet: the button waits, hidden, until it has.
    AddRowButton(panel, y, "btnAchievements", "BtnAchievements", settings, "OnAchievementsButtonPressed",
                 &Settings::OnAchievementsButtonPressed)
        ->SetActive(false);
    y -= kRowHeight;
    AddLinkRow(panel, y);
  }

  // The maker's apps come into the menu that opens.
  settings->AppsSlot = Rect("AppsSlot", panel, {0.5f, 0}, {0, kPadding / 2 + kAppsHeight / 2}, {kPanelWidth - kPadding, kAppsHeight});

  // Drawn last: over the dimmer, so the same button closes the menu again. Its icon sits on a
  // panel of its own, so it reads on the bare background and on the dimmer alike.
  Object* button = Rect("btnMenu", menu, kTopRight, kMenuButtonPosition, {kMenuButtonSide, kMenuButtonSide});
  AddEdgedPanel(button, palette.emptyCell, palette.edge, true);
  Engine::Image* image = AddImage(Stretched("Icon", button), "settings", palette.text.dark, false);
  FollowTheme(image, palette.text);
  button->AddComponent<Engine::Button>()->Bind("OnMenuButtonPressed", settings, &Settings::OnMenuButtonPressed);
  settings->MenuButtonImage = image;
  settings->MenuClosedSprite = "settings";
  settings->MenuOpenedSprite = "close";

  AddMenuAnimations(*menu);
  return menu;
}

// A card with a title, lines of text under it and an OK button; closed by OK, the cross or back.
// `extra` is room added under the lines for a text that needs more than its line.
Object* BuildInfoCard(Object& root, const char* titleKey, int lines, const Palette& palette, float extra = 0) {
  root.StretchToParent();
  auto* dialog = root.AddComponent<CommonDialog>();
  const float height = 426 + static_cast<float>(lines) * 100 + extra;
  constexpr float kWidth = 880;
  Object* panel = AddDialogCard(root, {0, 0}, {kWidth, height}, palette);
  // Beside the cross, from near the card's top edge down to the first line: room for two lines
  // where a title needs them.
  AddThemedLabel(Rect("txtTitle", panel, kTop, {0, -106}, {TitleWidthBesideCross(kWidth), 160}), titleKey, 68, palette)
      ->SetBold(true);
  AddCloseCross(panel, dialog, "OnCloseButtonPressed", &CommonDialog::OnCloseButtonPressed, palette);
  AddSolidButton(panel, "btnOk", {0.5f, 0}, {0, 120}, {400, 130}, "BtnOk", 56, dialog, "OnOkButtonPressed",
                 &CommonDialog::OnOkButtonPressed, kOkColor);
  return panel;
}

// The y of the n-th text line of an info card, from its top.
float CardLineY(int n) { return -236 - static_cast<float>(n) * 100; }

void BuildAboutScreen(Object& root) {
  const Palette& palette = GamePalette();
  const char* keys[] = {"TxtVersion", "TxtLicence", "TxtFontsCredit"};
  constexpr int kLines = 3;
  // The font credit is long in most languages: the last line has room for two.
  constexpr float kLastExtra = 56;
  Object* panel = BuildInfoCard(root, "AppName", kLines, palette, kLastExtra);
  for (int i = 0; i < kLines; ++i) {
    const float extra = i == kLines - 1 ? kLastExtra : 0;
    Engine::Text* text = AddThemedLabel(
        Rect("txtLine" + std::to_string(i + 1), panel, kTop, {0, CardLineY(i) - extra / 2}, {800, 96 + extra}), keys[i],
        44, palette);
    if (i == 0) text->GetObject()->GetComponent<Engine::LocalizedText>()->args = {TESSERA_VERSION};
  }
  root.GetComponent<CommonDialog>()->MessageText = panel->FindChild("txtLine1")->GetComponent<Engine::Text>();
}

void BuildLeaderboardScreen(Object& root) {
  const Palette& palette = GamePalette();
  struct ModeRow {
    GameMode mode;
    const char* titleKey;
  };
  const ModeRow modes[] = {{GameMode::classic, "Mode01"}, {GameMode::timer, "Mode04"}, {GameMode::plus, "Mode02"},
                           {GameMode::bomb, "Mode03"},    {GameMode::hexa, "Mode05"}};
  Object* panel = BuildInfoCard(root, "BtnLeaderboard", 5, palette);
  auto* card = root.AddComponent<LeaderboardCard>();
  int n = 0;
  for (const ModeRow& m : modes) {
    Object* row = Rect(std::string("row_") + ModeName(m.mode), panel, kTop, {0, CardLineY(n++)}, {760, 96});
    AddThemedLabel(Rect("Mode", row, {0, 0.5f}, {240, 0}, {480, 96}), m.titleKey, 50, palette)->SetAlignment(Engine::Text::Alignment::Left);
    Engine::Text* score = AddValue(Rect("Best", row, {1, 0.5f}, {-140, 0}, {280, 96}), 56, palette.text.dark, "0");
    score->SetAlignment(Engine::Text::Alignment::Right);
    FollowTheme(score, palette.text);
    card->rows.push_back({m.mode, score});
  }
}

void BuildReviewScreen(Object& root) {
  const Palette& palette = GamePalette();
  root.StretchToParent();
  auto* dialog = root.AddComponent<ReviewDailogue>();
  Object* panel = AddDialogCard(root, {0, 0}, {880, 700}, palette);
  AddThemedLabel(Rect("txtTitle", panel, kCentre, {0, 240}, {800, 110}), "TxtRate", 66, palette)->SetBold(true);
  AddThemedLabel(Rect("txtMessage", panel, kCentre, {0, 60}, {800, 230}), "TxtRateDetail", 48, palette);
  AddSecondaryButton(panel, "btnNextTime", {-205, -220}, {370, 130}, "BtnNextTime", 52, dialog, "OnNextTimeButtonPressed",
                     &ReviewDailogue::OnNextTimeButtonPressed, palette);
  AddSolidButton(panel, "btnYes", kCentre, {205, -220}, {370, 130}, "BtnRate", 52, dialog, "OnYesButtonPressed",
                 &ReviewDailogue::OnYesButtonPressed, kOkColor);
}

}  // namespace

void RegisterSettingsTemplates() {
  Engine::Resources::Register("UIScreens/ReviewScreen", [](Object& root) { BuildReviewScreen(root); });
  Engine::Resources::Register("UIScreens/AboutScreen", [](Object& root) { BuildAboutScreen(root); });
  Engine::Resources::Register("UIScreens/LeaderboardScreen", [](Object& root) { BuildLeaderboardScreen(root); });
}

void BuildSettingsLayer() {
  Engine::Scene* scene = Engine::Scene::Current();
  Object* canvas = scene ? scene->FindRoot("Canvas") : nullptr;
  if (!canvas) {
    Engine::Log::Error("no Canvas to build the settings menus on");
    return;
  }
  if (!scene->FindObjectOfType<DateTimeManager>(true)) {
    Object* o = Object::Create("DateTimeManager");
    o->AddComponent<DateTimeManager>();
  }
  if (scene->FindObjectOfType<SettingsContent>(true)) return;
  const Palette& palette = GamePalette();
  // Built inactive, so that nothing wakes before its references are set.
  Object* layer = Stretched("SettingsContent", canvas);
  layer->SetActive(false);
  auto* content = layer->AddComponent<SettingsContent>();
  content->settings_main = BuildMenu(layer, "Settings-Screen-Main", false, palette);
  content->settings_gameplay = BuildMenu(layer, "Settings-Screen-GamePlay", true, palette);
  BuildCrossPromotion(layer);
  layer->SetActive(true);
}

}  // namespace Zorvik::Plenthor::Templates
