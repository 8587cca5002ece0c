/*
 * Gives a piece a colour name drawn at random from the dark palette and paints its cells in the
 * theme's look for that name. Enabling picks the name and keeps both looks, start applies one, and
 * a theme change while enabled swaps them through the same handler.
 */
#include "game/board/Block.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "game/presentation/GameBlockColors.h"
#include "game/presentation/ThemeManager.h"

namespace Zorvik::Plenthor {

void Block::Awake() {
  if (Engine::Object* container = GetObject()->FindChild("blocksContainer")) OrigionalScale = container->LocalScale();
}

void Block::OnEnable() {
  if (const GameBlockColors* colors = GameBlockColors::instance.Get(); colors && !colors->DarkThemeBlockColorData.empty()) {
    const auto& dark = colors->DarkThemeBlockColorData;
    thisBlockColorName = dark[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(dark.size())))].blockColorName;
    // Both looks are found by one name, so a theme switch keeps the piece's colour; a name a
    // palette lacks leaves that look unchanged.
    if (const colorData* d = colors->Find(true, thisBlockColorName)) DarkColorData = *d;
    if (const colorData* l = colors->Find(false, thisBlockColorName)) LightColorData = *l;
  }
  subscription_ = Engine::SubscribeMember<&Block::ThemeManager_OnThemeChangedEvent>(ThemeManager::OnThemeChangedEvent, this);
}

void Block::Start() {
  const ThemeManager* theme = ThemeManager::instance();
  // Applies the look directly, without waiting for an event; with no theme manager the dark one is
  // used.
  ThemeManager_OnThemeChangedEvent(theme ? theme->isDarkTheme : true);
}

void Block::OnDisable() { ThemeManager::OnThemeChangedEvent.Unsubscribe(subscription_); }

void Block::ResetScaling() {
  if (Engine::Object* container = GetObject()->FindChild("blocksContainer")) container->SetLocalScale(OrigionalScale);
}

void Block::ThemeManager_OnThemeChangedEvent(bool isDarkTheme) {
  const colorData& d = isDarkTheme ? DarkColorData : LightColorData;
  if (Engine::Object* container = GetObject()->Child(0)) {
    for (std::size_t i = 0; i < container->ChildCount(); ++i)
      if (auto* img = container->Child(i)->GetComponent<Engine::Image>()) {
        img->SetColor(d.SpriteColor);
        img->SetSprite(d.Sprite);
      }
  }
  // Recorded even when there is no child to paint.
  ObjectDetails.blockColor = d.color;
  ObjectDetails.blockSpriteColor = d.SpriteColor;
  ObjectDetails.blockSprite = d.Sprite;
  ObjectDetails.blockPS = d.Particle;
}

}  // namespace Zorvik::Plenthor
