#pragma once
// One app of the maker's list.
#include <string>

namespace Zorvik::Plus {

struct AppInfo {
  std::string id;       // the app's identifier
  std::string name;     // caption under the icon
  std::string icon;     // the procedural icon: a cell shape, a colour and a pattern (see AppIcon)
  std::string aaddres;  // the store address, with the campaign tag appended
  std::string iaddres;  // a second address
  std::string pitch;    // a one-line pitch, the house ad cards' sixth field (may be empty)

  bool IsValid() const { return !aaddres.empty(); }
};

}  // namespace Zorvik::Plus
