#pragma once
// The faces text is drawn with: one regular and one bold face per script group, as the folder's
// fonts.tsv lists them (made at build time from Debian's Noto fonts, see scripts/subset-fonts):
//
//   latin<TAB>latin-regular.ttf<TAB>latin-bold.ttf<TAB>            first: the group of every text
//   arabic<TAB>arabic-regular.ttf<TAB>arabic-bold.ttf<TAB>Arabic   a script's group, its languages
//
// A text tries the groups in the list's order, the current language's group first.
#include <memory>
#include <string>
#include <vector>

#include "platform/gles/FontFace.h"

namespace Platform::Gles {

class FontSet {
public:
  struct Group {
    std::string name;
    std::vector<std::string> languages;
    int regular = -1, bold = -1;  // indices into the faces
  };

  // Reads DIR/fonts.tsv and the faces it names. False, with the reason, when the list is missing or
  // names no group, or the first group's faces cannot be read. A later group whose faces cannot be
  // read, or a malformed line, is logged and left out (that script then draws as missing glyphs).
  bool Load(const std::string& dir, std::string* error);
  bool Loaded() const { return !groups_.empty(); }

  const std::vector<Group>& Groups() const { return groups_; }
  std::size_t FaceCount() const { return faces_.size(); }
  const FontFace& Face(int id) const { return *faces_[static_cast<std::size_t>(id)]; }
  // The faces of one weight in the order a text tries them: the group that lists `language`
  // first, then the list's order. Empty before a load.
  std::vector<int> Order(bool bold, const std::string& language) const;

private:
  std::vector<std::unique_ptr<FontFace>> faces_;
  std::vector<Group> groups_;
};

}  // namespace Platform::Gles
