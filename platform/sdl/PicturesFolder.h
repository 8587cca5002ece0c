#pragma once
// Where the desktop saves shared pictures: the user's pictures folder as the XDG user
// directories name it ($XDG_PICTURES_DIR, else XDG_PICTURES_DIR in user-dirs.dirs under
// $XDG_CONFIG_HOME or ~/.config), else ~/Pictures.
#include <string>

namespace Platform::Sdl {

class PicturesFolder {
public:
  // The folder by the environment of this process; empty without a home.
  static std::string Find();
  // The same from given values (empty: unset), for tests: `userDirs` is the text of user-dirs.dirs.
  static std::string Resolve(const std::string& home, const std::string& picturesEnv, const std::string& userDirs);
  // A new file in `folder` for a picture taken at `stamp` ("2027-01-03_10-15-00"): Tessera-STAMP.png,
  // with -2, -3, ... when that name is taken.
  static std::string NewFile(const std::string& folder, const std::string& stamp);
};

}  // namespace Platform::Sdl
