#pragma once
// The faces text is drawn with: one regular and one bold face per script group, as the folder's
// fonts.tsv lists them (made at build time from Debian's Noto fonts, see scripts/subset-fonts):
//
//   latin<TAB>latin-regular.ttf<TAB>latin-bold.ttf<TAB>            first: the group of every text
//   arabic<TAB>arabic-regular.ttf<TAB>arabic-bold.ttf<TAB>Arabic   a script's group, its languages
//
// A text tries the groups in the list's order, the current language's group first.
//
// The first group's faces are read at the load; every other face when a text first needs it (a
// text of its script, or a character no earlier face has), so a game in one script keeps only
// that script's files in memory.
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

  // Reads DIR/fonts.tsv and the first group's faces. False, with the reason, when the list is
  // missing or names no group, or the first group's faces cannot be read. A later group whose
  // files are not there, or a malformed line, is logged and left out; a later face that turns out
  // unreadable when it is first needed is logged then and has no glyphs (that script then draws
  // as missing glyphs).
  bool Load(const std::string& dir, std::string* error);
  bool Loaded() const { return !groups_.empty(); }

  const std::vector<Group>& Groups() const { return groups_; }
  std::size_t FaceCount() const { return faces_.size(); }
  // The face, read from its file on first use. Game thread only.
  const FontFace& Face(int id) const;
  // Whether the face's file has been read (or tried) yet.
  bool FaceRead(int id) const { return faces_[static_cast<std::size_t>(id)].tried; }
  // The faces of one weight in the order a text tries them: the group that lists `language`
  // first, then the list's order; the first is read now, and faces that could not be read are
  // left out. Empty before a load.
  std::vector<int> Order(bool bold, const std::string& language) const;

private:
  struct Slot {
    std::string path;
    std::string group;
    std::unique_ptr<FontFace> face;
    bool tried = false;
  };
  // Faces are read on first use, behind the const accessors a text's layout goes through.
  mutable std::vector<Slot> faces_;
  std::vector<Group> groups_;
};

}  // namespace Platform::Gles
