#pragma once
// One app of the maker's list.
#include <functional>
#include <map>
#include <string>

namespace Zorvik::Plus {

// What the player reads of an app: its name and its one-line pitch.
struct AppWords {
  std::string name;
  std::string pitch;
};

struct AppInfo {
  std::string id;       // the app's identifier
  std::string name;     // caption under the icon (English, the list's own language)
  std::string icon;     // the procedural icon: a cell shape, a colour and a pattern (see AppIcon)
  std::string aaddres;  // the store address, with the campaign tag appended
  std::string iaddres;  // a second address
  std::string pitch;    // a one-line pitch, the house ad cards' sixth field (may be empty)
  // The name and pitch in the game's other languages, by language name (the app list's words).
  std::map<std::string, AppWords, std::less<>> words;

  bool IsValid() const { return !aaddres.empty(); }
  // The name and pitch in `language`: its own line of the words, else the English ones, with a
  // log line saying that language has no line for this app. A line with an empty name keeps the
  // app's own name.
  AppWords In(const std::string& language) const;
};

}  // namespace Zorvik::Plus
