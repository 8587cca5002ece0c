#pragma once
// The link window: a small card with a listed app's icon and name, from which the player goes to
// the app's store page. It is on the window stack while open, so the back key closes it first.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/services/AppIcon.h"
#include "game/services/AppInfo.h"

namespace Zorvik::Plus {

class LinkManager : public Engine::Component {
public:
  static inline Engine::Handle<LinkManager> instance;
  // Its object's name, also its name on the window stack.
  static constexpr const char* kObjectName = "LinkManager";

  Engine::Handle<AppIcon> iconimg;      // the app's icon in the window
  Engine::Handle<Engine::Text> nameText;  // the app's name under it
  Engine::Handle<Engine::Object> UI;    // the window
  std::string Address;                  // what OpenLink opens

  void Awake() override { instance = this; }
  void OnDestroy() override;
  void RemapReferences(const Engine::CloneMap& map) override;

  // Shows the window in front, on the window stack.
  void UIShow();
  // The window's close button: the back action, which closes the window while it is on top.
  void UIHide();
  // Hides the window and takes it off the window stack (the back action, a menu that goes).
  void CloseWindow();
  bool IsOpen() const;

  // The window's open button: the address goes to the system when it is a web address.
  void OpenLink();
  void SetLink(const std::string& strings) { Address = strings; }
  // The window shows the icon `img` draws.
  void SetImg(const AppIcon* img);
  // The window shows `app`'s name, in the current language.
  void SetApp(const AppInfo& app);
};

}  // namespace Zorvik::Plus
