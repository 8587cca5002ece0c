#pragma once
// The block colour table: the look of every piece colour in the dark and the light theme.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/presentation/colorData.h"

class GameBlockColors : public Engine::Component {
public:
  static inline Engine::Handle<GameBlockColors> instance;

  std::vector<colorData> DarkThemeBlockColorData;
  std::vector<colorData> LightThemeBlockColorData;

  void Awake() override;

  // The first entry of the theme's list with that colour name, or null.
  const colorData* Find(bool darkTheme, BlockColorName name) const;
  // The theme's look of the colour whose cell sprite (in either theme) is `sprite`, or null when
  // no piece colour uses that sprite.
  const colorData* InTheme(bool darkTheme, const std::string& sprite) const;
};
