#pragma once
// Parts the menu-like screens share: labels in the current language, images and labels that follow
// the theme, the opaque screen background and the two kinds of button.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Text.h"
#include "game/content/Palette.h"
#include "game/templates/UiBuild.h"
#include "game/presentation/ThemeSpriteHandler.h"
#include "game/presentation/ThemeTextHandler.h"

namespace Zorvik::Plenthor::Templates {

using Content::Palette;
using Content::ThemeColorsPair;

inline constexpr Engine::Vec2 kAnchorCentre{0.5f, 0.5f};
inline constexpr Engine::Color kWhiteText{1, 1, 1, 1};
// The button that leads on (the confirming green, #0B7F62), in both themes: white text on it
// reaches 5:1, and it stands 3.2:1 off the dark card and 3.8:1 off the light one.
inline constexpr Engine::Color kLeadOnColor{11 / 255.0f, 127 / 255.0f, 98 / 255.0f, 1};

// The handlers read their colours when the screen is first enabled, after the build.
inline void FollowTheme(Engine::Image* image, const ThemeColorsPair& colors) {
  image->GetObject()->AddComponent<ThemeSpriteHandler>()->ThemeColors = colors.AsList();
}

inline void FollowTheme(Engine::Text* text, const ThemeColorsPair& colors) {
  text->GetObject()->AddComponent<ThemeTextHandler>()->ThemeColors = colors.AsList();
}

// A rounded panel of `fill` inside an edge of `edge`, both following the theme: the object's own
// image is the edge (taking presses when `catchesPointer`), its child "Fill" the inset fill.
inline constexpr float kEdgeWidth = 6;
inline Engine::Image* AddEdgedPanel(Engine::Object* o, const ThemeColorsPair& fill, const ThemeColorsPair& edge,
                                    bool catchesPointer) {
  Engine::Image* outer = AddImage(o, "panel", edge.dark, catchesPointer);
  FollowTheme(outer, edge);
  Engine::Object* inner = Stretched("Fill", o);
  inner->SetSizeDelta({-2 * kEdgeWidth, -2 * kEdgeWidth});
  FollowTheme(AddImage(inner, "panel", fill.dark, false), fill);
  return outer;
}

// A centred text that never takes a press; `key` makes it a localized one.
inline Engine::Text* AddCaption(Engine::Object* o, const std::string& key, int fontSize, Engine::Color color,
                                const std::string& fixedText = std::string()) {
  auto* text = o->AddComponent<Engine::Text>(fixedText);
  text->SetFontSize(fontSize);
  text->SetAlignment(Engine::Text::Alignment::Center);
  text->SetColor(color);
  text->raycastTarget = false;
  if (!key.empty()) o->AddComponent<Engine::LocalizedText>(key);
  return text;
}

// Opaque and catching presses: nothing under the screen is seen or touched.
inline Engine::Image* AddScreenBackground(Engine::Object& root, const Palette& palette) {
  Engine::Image* image = AddImage(Stretched("Background", &root), "", palette.background.dark, true);
  FollowTheme(image, palette.background);
  return image;
}

// The button that leads on: the leading colour with a white caption.
template <class T>
Engine::Object* AddLeadOnButton(Engine::Object* parent, const std::string& name, Engine::Vec2 position, Engine::Vec2 size,
                                const std::string& captionKey, int fontSize, T* target, const std::string& handler,
                                void (T::*method)()) {
  Engine::Object* o = Rect(name, parent, kAnchorCentre, position, size);
  AddImage(o, "panel", kLeadOnColor, true);
  o->AddComponent<Engine::Button>()->Bind(handler, target, method);
  AddCaption(Stretched("Text", o), captionKey, fontSize, kWhiteText);
  return o;
}

// A secondary button: the empty cell's colour inside an edge that stands out from the background
// and from a card alike.
template <class T>
Engine::Object* AddQuietButton(Engine::Object* parent, const std::string& name, Engine::Vec2 position, Engine::Vec2 size,
                               const std::string& captionKey, int fontSize, T* target, const std::string& handler,
                               void (T::*method)(), const Palette& palette) {
  Engine::Object* o = Rect(name, parent, kAnchorCentre, position, size);
  AddEdgedPanel(o, palette.emptyCell, palette.edge, true);
  o->AddComponent<Engine::Button>()->Bind(handler, target, method);
  FollowTheme(AddCaption(Stretched("Text", o), captionKey, fontSize, palette.text.dark), palette.text);
  return o;
}

}  // namespace Zorvik::Plenthor::Templates
