#pragma once
// One settings menu (the main screen's or the play screen's): a menu button in the screen's top
// corner that opens and closes a panel of switches and buttons. The menu object is persistent;
// it is on the window stack while open, and over a game the game is paused for as long.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace Zorvik::Plus {

class Settings : public Engine::Component {
public:
  static constexpr float kMenuButtonGateSeconds = 1.0f;
  static constexpr const char* kOpenState = "Open-Settings";
  static constexpr const char* kCloseState = "Close-Settings";

  Engine::Handle<Engine::Image> MenuButtonImage;
  std::string MenuOpenedSprite;
  std::string MenuClosedSprite;
  Engine::Handle<Engine::Object> SettingContent;
  // Where the maker's apps show in this menu's panel.
  Engine::Handle<Engine::Object> AppsSlot;
  bool isMenuOpened = false;

  void OnDisable() override;
  void RemapReferences(const Engine::CloneMap& map) override;

  // Opens the menu, or closes it through the back action (so the close sounds two clicks).
  void OnMenuButtonPressed();
  // A tap on the dimmed screen around the open panel closes it, as the back key would.
  void OnOutsideMenuPressed();
  void OpenMenu();
  // Closes the panel (the back action pops the menu) and ends the pause it held.
  void CloseMenu();

  void OnLeaderBoardButtonPressed();
  void OnAchievementsButtonPressed();
  void OnAboutButtonPressed();
  // The invitation to the maker's other app, through the share sheet.
  void OnShareTextButtonPressed();
  // The menu closed, then back on the screen below (over a game: the quit confirmation).
  void OnHomeButtonPressed();
  // The menu closed and a new game on the same play screen.
  void OnRestartButtonPressed();

  // On the window stack now.
  bool IsOnStack() const;

private:
  void ShowButtonSprite() const;
  void PlayState(const char* state) const;
  void HoldPlayPause(bool hold);
  // Takes this menu off the window stack, wherever it lies.
  void LeaveStack() const;

  bool pausedPlay_ = false;
};

}  // namespace Zorvik::Plus
