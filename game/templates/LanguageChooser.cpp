/*
 * Builds the language chooser in code: a full-canvas root carrying the TransManager, and under it
 * a popup with a dimming layer, a card, two columns of language entries and a close button. The
 * manager is handed the popup and the list, while each entry carries its own LanguageEntry for its
 * button to call. The card's height follows from the number of languages.
 */
#include "game/templates/LanguageChooser.h"

#include <string>
#include <vector>

#include "game/content/Palette.h"
#include "game/services/TransManager.h"
#include "game/templates/ScreenParts.h"

namespace Zorvik::Plenthor::Templates {

namespace {
constexpr Engine::Color kDimmer{0, 0, 0, 0.6f};
constexpr float kEntryWidth = 460, kEntryHeight = 72, kRowPitch = 84, kColumnPitch = 480;
constexpr int kEntryFontSize = 40;
constexpr float kCloseHeight = 120, kMargin = 40;
}  // namespace

void BuildLanguageChooser(Engine::Object* canvas) {
  if (!canvas) return;
  const Palette& palette = Content::GamePalette();
  Engine::Object* root = Stretched(Plus::TransManager::kObjectName, canvas);
  // Built asleep: the theme handlers read their colours when first woken, after the build.
  root->SetActive(false);
  auto* manager = root->AddComponent<Plus::TransManager>();

  Engine::Object* popup = Stretched("Popup", root);
  manager->TransUI = popup;
  // The dimmer takes every press that misses the card, so the screen below is left alone.
  AddImage(Stretched("BackLay", popup), "", kDimmer, true);

  const std::vector<std::string> languages = Plus::TransManager::ChooserLanguages();
  // Rounds up, so an odd count leaves the gap at the foot of the second column: five languages
  // give three rows, three entries on the left and two on the right.
  const std::size_t rows = (languages.size() + 1) / 2;
  const float listHeight = static_cast<float>(rows) * kRowPitch;
  // The three margins go above the list, between list and button, and below the button; three rows
  // make 252 + 120 + 120 = 492.
  const float cardHeight = listHeight + kCloseHeight + 3 * kMargin;
  Engine::Object* card = Rect("panel", popup, kAnchorCentre, {0, 0}, {kColumnPitch * 2 + kMargin, cardHeight});
  FollowTheme(AddImage(card, "panel", palette.board.dark, true), palette.board);

  Engine::Object* list = Rect("TransList", card, kAnchorCentre, {0, cardHeight / 2 - kMargin - listHeight / 2},
                              {kColumnPitch * 2, listHeight});
  manager->TransList = list;
  // Down the first column, then the second, in the game's order of languages.
  for (std::size_t i = 0; i < languages.size(); ++i) {
    const float column = i < rows ? -0.5f : 0.5f;
    const std::size_t row = i < rows ? i : i - rows;
    // Centre of the row measured from the list's middle: three rows sit at 84, 0 and -84.
    const float y = listHeight / 2 - kRowPitch * (static_cast<float>(row) + 0.5f);
    Engine::Object* entry = Rect(languages[i], list, kAnchorCentre, {column * kColumnPitch, y}, {kEntryWidth, kEntryHeight});
    AddEdgedPanel(entry, palette.emptyCell, palette.edge, true);
    auto* language = entry->AddComponent<Plus::LanguageEntry>();
    language->language = languages[i];
    entry->AddComponent<Engine::Button>()->Bind("OnEntryPressed", language, &Plus::LanguageEntry::OnEntryPressed);
    Engine::Text* name = AddCaption(Stretched("Text", entry), "", kEntryFontSize, palette.text.dark,
                                    Plus::TransManager::OwnName(languages[i]));
    name->SetLanguage(languages[i]);  // each name in its own letters
    FollowTheme(name, palette.text);
  }

  AddLeadOnButton(card, "btnClose", {0, -cardHeight / 2 + kMargin + kCloseHeight / 2}, {520, kCloseHeight}, "BtnClose", 52,
                  manager, "UIHide", &Plus::TransManager::UIHide);
  // The popup goes off before the root wakes, so the chooser starts hidden while the manager on
  // the root is active.
  popup->SetActive(false);
  root->SetActive(true);
}

}  // namespace Zorvik::Plenthor::Templates
