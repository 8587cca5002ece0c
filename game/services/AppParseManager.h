#pragma once
// The maker's app list (assets/house_apps.tsv): tab-separated lines of id, name, icon, store
// address, second address and, for the house ad cards, a pitch. A carriage return and a line
// feed each end a line (so CR LF leaves an empty line, skipped); the first line is the header.
// A line with fewer than five fields is read as if the missing ones were empty.
//
// The apps' names and pitches in the game's other languages are a second table
// (assets/house_apps_words.tsv), one line for each app and language:
//
//   id<TAB>language<TAB>name<TAB>pitch      the header
//   com.zorvik.hexaflow<TAB>French<TAB><TAB>Glissez les hexagones...
//
// The language is one the game knows by name (not English: that is the list's own); an empty name
// keeps the app's own. Blank lines and lines starting with '#' are ignored. A bad line (not four
// fields, an app the list lacks, an unknown language, a repeated app and language, an empty pitch,
// bad UTF-8 or a control character) is skipped with an error naming the file and line; a bad
// header refuses the whole table. A language without a line for an app shows it in English.
#include <optional>
#include <string>
#include <vector>

#include "game/services/AppInfo.h"

namespace Zorvik::Plus {

class AppParseManager {
public:
  // Appended to every store address, so the store counts where the visit came from.
  static constexpr const char* kCampaignTag = "tessera";
  // The words table's file among the assets.
  static constexpr const char* kWordsFile = "house_apps_words.tsv";

  AppParseManager() = default;
  // No text (the list could not be read): an empty list.
  explicit AppParseManager(const std::optional<std::string>& textAsset) { init(textAsset); }

  void init(const std::optional<std::string>& ta);
  // One line; none for an empty line.
  static std::optional<AppInfo> ParseContent(const std::string& content);
  // Gives the apps of the list their words in other languages from the words table (above).
  // False, with the list left in English, when the header is not the table's.
  bool AddWords(const std::string& table, const std::string& sourceName);
  const std::vector<AppInfo>& GetAppList() const { return appList; }

  std::vector<AppInfo> appList;
};

// assets/house_apps.tsv, read once; nullopt (logged) when it cannot be read.
const std::optional<std::string>& MakerAppListText();
// assets/house_apps_words.tsv, read once; nullopt (logged) when it cannot be read.
const std::optional<std::string>& MakerAppWordsText();
// That list parsed once, with its words: what the house ads and the settings menu's apps show.
const std::vector<AppInfo>& MakerApps();

}  // namespace Zorvik::Plus
