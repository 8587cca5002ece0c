#pragma once
// The building steps the menu screens, dialogs and cards share beyond the screen parts: buttons
// that follow the theme, the dimming layer and the centred card with its transition.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/Palette.h"
#include "game/templates/ScreenParts.h"
#include "game/templates/UiBuild.h"

namespace Zorvik::Plenthor::Templates {

inline constexpr Engine::Vec2 kCentre = kAnchorCentre;
inline constexpr Engine::Vec2 kTop{0.5f, 1.0f};
inline constexpr Engine::Color kWhite = kWhiteText;
inline constexpr Engine::Color kDimmer{0, 0, 0, 0};  // the open transition fades it in
inline constexpr Engine::Color kOkColor = kLeadOnColor;
// The mode buttons' blue (#3A6EA5), the same in both themes: 3.4:1 against the dark background,
// 4.7:1 against the light one, and white text on it 5.3:1.
inline constexpr Engine::Color kModeButtonColor{58 / 255.0f, 110 / 255.0f, 165 / 255.0f, 1};

// A label in the current language.
inline Engine::Text* AddLabel(Engine::Object* o, const std::string& key, int fontSize, Engine::Color color) {
  return AddCaption(o, key, fontSize, color);
}

// A plain label whose text the screen's component writes.
inline Engine::Text* AddValue(Engine::Object* o, int fontSize, Engine::Color color, const std::string& initial = {}) {
  return AddCaption(o, "", fontSize, color, initial);
}

inline Engine::Text* AddThemedLabel(Engine::Object* o, const std::string& key, int fontSize, const Palette& palette) {
  Engine::Text* text = AddLabel(o, key, fontSize, palette.text.dark);
  FollowTheme(text, palette.text);
  return text;
}

// A button of `fill` (a theme pair) inside the theme's edge, with a localized caption, calling
// `method` by its handler name.
template <class T>
Engine::Object* AddButton(Engine::Object* parent, const std::string& name, Engine::Vec2 anchor, Engine::Vec2 position,
                          Engine::Vec2 size, const std::string& captionKey, int fontSize, T* target,
                          const std::string& handler, void (T::*method)(), const Palette& palette,
                          const ThemeColorsPair& fill) {
  Engine::Object* o = Rect(name, parent, anchor, position, size);
  AddEdgedPanel(o, fill, palette.edge, true);
  o->AddComponent<Engine::Button>()->Bind(handler, target, method);
  if (!captionKey.empty()) AddThemedLabel(Stretched("Text", o), captionKey, fontSize, palette);
  return o;
}

// A secondary button on a card, in the empty cell's colour inside the edge.
template <class T>
Engine::Object* AddSecondaryButton(Engine::Object* card, const std::string& name, Engine::Vec2 position, Engine::Vec2 size,
                                   const std::string& captionKey, int fontSize, T* target, const std::string& handler,
                                   void (T::*method)(), const Palette& palette) {
  return AddButton(card, name, kCentre, position, size, captionKey, fontSize, target, handler, method, palette,
                   palette.emptyCell);
}

// A button in one colour in both themes, with a white caption.
template <class T>
Engine::Object* AddSolidButton(Engine::Object* parent, const std::string& name, Engine::Vec2 anchor,
                               Engine::Vec2 position, Engine::Vec2 size, const std::string& captionKey, int fontSize,
                               T* target, const std::string& handler, void (T::*method)(), Engine::Color fill) {
  Engine::Object* o = Rect(name, parent, anchor, position, size);
  AddImage(o, "panel", fill, true);
  o->AddComponent<Engine::Button>()->Bind(handler, target, method);
  AddLabel(Stretched("Text", o), captionKey, fontSize, kWhite);
  return o;
}

// The drawn cross that closes a card sits in its top right corner, its middle this far in from
// both edges.
inline constexpr float kCrossInset = 80, kCrossSide = 110;

// The width a title centred at the top of a card of that width may take and stay clear of the
// cross, on both sides so that it stays centred.
constexpr float TitleWidthBesideCross(float cardWidth) {
  constexpr float kGap = 12;
  return cardWidth - 2 * (kCrossInset + kCrossSide / 2 + kGap);
}

template <class T>
Engine::Object* AddCloseCross(Engine::Object* card, T* target, const std::string& handler, void (T::*method)(),
                              const Palette& palette) {
  Engine::Object* o = Rect("btnClose", card, {1, 1}, {-kCrossInset, -kCrossInset}, {kCrossSide, kCrossSide});
  AddEdgedPanel(o, palette.emptyCell, palette.edge, true);
  o->AddComponent<Engine::Button>()->Bind(handler, target, method);
  FollowTheme(AddImage(Rect("Cross", o, kCentre, {0, 0}, {64, 64}), "close", palette.text.dark, false), palette.text);
  return o;
}

// The dimming layer over the whole screen and the centred card on it, both driven by the screen's
// window transition. The dimmer takes every press that misses the card.
Engine::Object* AddDialogCard(Engine::Object& root, Engine::Vec2 position, Engine::Vec2 size, const Palette& palette);

}  // namespace Zorvik::Plenthor::Templates
