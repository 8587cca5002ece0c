#pragma once
// The settings layer of the canvas: holds the main screen's menu and the play screen's menu,
// persistent objects that the screen below shows and hides.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace Zorvik::Plenthor {

class SettingsContent : public Engine::Component {
public:
  static inline Engine::Handle<SettingsContent> instance;

  Engine::Handle<Engine::Object> settings_main;
  Engine::Handle<Engine::Object> settings_gameplay;

  void Awake() override;
  void RemapReferences(const Engine::CloneMap& map) override;

  // Shows `menu` (one of the two) over everything on the canvas so far; hides it again.
  static void ShowMenu(const Engine::Handle<Engine::Object> SettingsContent::*menu);
  static void HideMenu(const Engine::Handle<Engine::Object> SettingsContent::*menu);
  // The layer's object while one of its menus is open (its panel reaches down to the bottom of
  // the screen), else null.
  static Engine::Object* OpenMenuLayer();
};

}  // namespace Zorvik::Plenthor
