#pragma once
// The maker's app list (assets/house_apps.tsv): tab-separated lines of id, name, icon, store
// address, second address and, for the house ad cards, a pitch. A carriage return and a line
// feed each end a line (so CR LF leaves an empty line, skipped); the first line is the header.
// A line with fewer than five fields is read as if the missing ones were empty.
#include <optional>
#include <string>
#include <vector>

#include "game/services/AppInfo.h"

namespace Zorvik::Plus {

class AppParseManager {
public:
  // Appended to every store address, so the store counts where the visit came from.
  static constexpr const char* kCampaignTag = "tessera";

  AppParseManager() = default;
  // No text (the list could not be read): an empty list.
  explicit AppParseManager(const std::optional<std::string>& textAsset) { init(textAsset); }

  void init(const std::optional<std::string>& ta);
  // One line; none for an empty line.
  static std::optional<AppInfo> ParseContent(const std::string& content);
  const std::vector<AppInfo>& GetAppList() const { return appList; }

  std::vector<AppInfo> appList;
};

// assets/house_apps.tsv, read once; nullopt (logged) when it cannot be read.
const std::optional<std::string>& MakerAppListText();
// That list parsed once: what the house ads and the settings menu's apps show.
const std::vector<AppInfo>& MakerApps();

}  // namespace Zorvik::Plus
