#pragma once
// One entry of the maker's apps in the settings menu: the app's icon and name; a tap opens the
// link window for it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/AppIcon.h"
#include "game/services/AppInfo.h"
#include "game/services/LinkManager.h"

namespace Zorvik::Plus {

class AppButton : public Engine::Component {
public:
  Engine::Handle<LinkManager> LM;
  Engine::Handle<AppIcon> img;
  Engine::Handle<Engine::Text> text;
  Engine::Handle<Engine::Button> btn;
  AppInfo _info;

  void Start() override { LM = LinkManager::instance; }
  void RemapReferences(const Engine::CloneMap& map) override;

  void SetInfo(const AppInfo& info);
  // The entry's button.
  void OpenLinkNotice();
};

}  // namespace Zorvik::Plus
