#pragma once
// The maker's other apps in the settings menu: every app of the list becomes an entry, kept in a
// hidden holder; each opening of the menu shows four of them, chosen at random, and hides them
// again when they are on show already; closing the menu always hides them.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/services/AppButton.h"
#include "game/services/AppParseManager.h"

namespace Zorvik::Plus {

class RandomAppsManager : public Engine::Component {
public:
  static inline Engine::Handle<RandomAppsManager> Instance;
  static constexpr int kShown = 4;
  static constexpr float kEntrySpacing = 185;  // between the centres of the entries on show

  Engine::Handle<Engine::Object> entryTemplate;  // carries an AppButton
  Engine::Handle<Engine::Object> holder;         // hidden: every entry not on show
  Engine::Handle<Engine::Object> gamelist;       // the entries on show, in a row
  Engine::Handle<Engine::Object> help;           // shown while entries are on show
  int gamelistnum = 0;
  std::vector<Engine::Handle<AppButton>> uiList;  // all entries, in the list's order
  std::optional<std::string> textAsset;          // the app list; none: no entries
  std::optional<std::string> wordsAsset;         // the apps' words in other languages; none: English
  AppParseManager appsInfo;
  bool Locked = false;  // when set, the menu never shows entries

  void Awake() override;
  void OnDestroy() override;
  void RemapReferences(const Engine::CloneMap& map) override;

  void CreateAppUI(const AppInfo& info);
  void RandomShowCtrl();
  void RandomAppsShow();
  void _showIcon(int index);
  void RandomAppsHide();

  // The entries on show, left to right.
  std::vector<const AppButton*> Shown() const;

private:
  void Arrange();
};

}  // namespace Zorvik::Plus
