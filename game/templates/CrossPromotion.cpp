/*
 * Builds the row of app entries and the link window under a given layer, both out of sight at
 * first. Each builder creates the objects, adds the manager component and fills in its references.
 * BuildCrossPromotion makes both from the game's own app list, while BuildMakerApps can also run
 * alone to replace the live row with one made from other lists.
 */
#include "game/templates/CrossPromotion.h"

#include "game/services/AppButton.h"
#include "game/services/AppIcon.h"
#include "game/services/AppParseManager.h"
#include "game/services/LinkManager.h"
#include "game/services/RandomAppsManager.h"
#include "game/templates/CardBuild.h"

namespace Zorvik::Plenthor::Templates {

namespace {

using Engine::Object;
using Plus::AppButton;
using Plus::AppIcon;
using Plus::LinkManager;
using Plus::RandomAppsManager;

constexpr float kIconSide = 130;
constexpr float kLinkIconSide = 300;

// One entry: the icon over the app's name; the whole entry takes the tap.
Object* BuildEntryTemplate(Object* parent, const Content::Palette& palette) {
  // Five units narrower than the spacing, so entries placed kEntrySpacing apart keep a gap between
  // their tap areas.
  Object* entry = Rect("AppEntry", parent, kCentre, {0, 0}, {RandomAppsManager::kEntrySpacing - 5, 190});
  entry->SetActive(false);
  // Draws nothing, being fully transparent, but takes presses over the whole entry, including the
  // space around the icon and the name.
  AddImage(entry, "", {0, 0, 0, 0}, true);
  auto* button = entry->AddComponent<AppButton>();
  button->btn = entry->AddComponent<Engine::Button>();
  button->btn->Bind("OpenLinkNotice", button, &AppButton::OpenLinkNotice);
  // The icon spans 25 ± 65, so its lower edge is at -40; the name below spans -70 ± 22 and starts
  // at -48, leaving 8 units between them.
  button->img = Rect("Icon", entry, kCentre, {0, 25}, {kIconSide, kIconSide})->AddComponent<AppIcon>();
  Engine::Text* caption =
      AddValue(Rect("Name", entry, kCentre, {0, -70}, {RandomAppsManager::kEntrySpacing, 44}), 26, palette.text.dark);
  FollowTheme(caption, palette.text);
  button->text = caption;
  return entry;
}

}  // namespace

Object* BuildMakerApps(Object* layer, const std::optional<std::string>& list, const std::optional<std::string>& words) {
  if (!layer) return nullptr;
  const Content::Palette& palette = Content::GamePalette();
  // The old row is found through Instance and not under the layer, because it may have moved into
  // a menu's panel by now. It is destroyed at once, so that it is gone before the new manager is
  // added.
  if (RandomAppsManager* old = RandomAppsManager::Instance.Get()) {
    old->RandomAppsHide();
    Object::DestroyImmediate(old->GetObject());
  }
  // Moves into the panel of the menu that opens; until then it waits, empty, on the layer.
  Object* root = Stretched("RandomAppsManager", layer);
  root->SetActive(false);  // wakes once set up
  auto* manager = root->AddComponent<RandomAppsManager>();

  Object* help = Stretched("help", root);
  help->SetActive(false);
  FollowTheme(AddImage(help, "panel", palette.emptyCell.dark, false), palette.emptyCell);
  AddThemedLabel(Rect("txtTitle", help, kTop, {0, -28}, {700, 50}), "TxtMoregame", 36, palette)->SetBold(true);
  manager->help = help;

  manager->gamelist = Rect("gamelist", root, kCentre, {0, -22}, {4 * RandomAppsManager::kEntrySpacing, 190});
  Object* holder = Stretched("holder", root);
  holder->SetActive(false);
  manager->holder = holder;
  Object* templates = Stretched("templates", root);
  templates->SetActive(false);
  manager->entryTemplate = BuildEntryTemplate(templates, palette);
  manager->textAsset = list;
  manager->wordsAsset = words;
  // Must stay last: the template, the holders and both texts have to be in place before the
  // manager wakes.
  root->SetActive(true);
  return root;
}

namespace {

void BuildLinkWindow(Object* layer, const Content::Palette& palette) {
  Object* root = Stretched(LinkManager::kObjectName, layer);
  auto* manager = root->AddComponent<LinkManager>();
  Object* window = Stretched("LinkWindow", root);
  // Only the window is switched off, not the root with the manager on it, so hiding the window
  // does not disable the manager.
  window->SetActive(false);
  manager->UI = window;
  // Added before the card so that it lies behind it, and it takes the presses that miss the card.
  AddImage(Stretched("Dimmer", window), "", {0, 0, 0, 0.6f}, true);
  // For this width TitleWidthBesideCross gives the title 800 - 2 × (80 + 55 + 12) = 506 units.
  constexpr float kCardWidth = 800;
  Object* card = Rect("Card", window, kCentre, {0, 0}, {kCardWidth, 820});
  FollowTheme(AddImage(card, "panel", palette.board.dark, true), palette.board);
  // Beside the cross and above the icon, with room for two lines.
  AddThemedLabel(Rect("txtTitle", card, kTop, {0, -102}, {TitleWidthBesideCross(kCardWidth), 154}), "TxtTryThis", 60,
                 palette)
      ->SetBold(true);
  AddCloseCross(card, manager, "UIHide", &LinkManager::UIHide, palette);
  // The icon's top is at 70 + 150 = 220. The title ends at 410 - 102 - 77 = 231, so 11 units stay
  // free; a taller title or icon would make them overlap.
  manager->iconimg = Rect("Icon", card, kCentre, {0, 70}, {kLinkIconSide, kLinkIconSide})->AddComponent<AppIcon>();
  Engine::Text* name = AddValue(Rect("Name", card, kCentre, {0, -150}, {700, 80}), 50, palette.text.dark);
  FollowTheme(name, palette.text);
  manager->nameText = name;
  AddSolidButton(card, "btnOpen", {0.5f, 0}, {0, 120}, {460, 130}, "TxtOpenLink", 52, manager, "OpenLink",
                 &LinkManager::OpenLink, kOkColor);
}

}  // namespace

void BuildCrossPromotion(Object* layer) {
  if (!layer) return;
  const Content::Palette& palette = Content::GamePalette();
  BuildMakerApps(layer, Plus::MakerAppListText(), Plus::MakerAppWordsText());
  BuildLinkWindow(layer, palette);
}

}  // namespace Zorvik::Plenthor::Templates
