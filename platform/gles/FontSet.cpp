/*
 * Parses a tab-separated list of font groups into two parallel stores: groups with their
 * languages, and face slots that the groups refer to by index. The first group's files are parsed
 * during the load, while later ones are only checked for existence and read when Face first asks
 * for them. Order turns a weight and a language into a list of face indices, and leaves out those
 * already known to be unreadable. Because reading happens behind const methods, even a const call
 * may change the slots and touch the disk.
 */
#include "platform/gles/FontSet.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/data/TsvText.h"

namespace Platform::Gles {
namespace {

// A face's file is named, never a path: the list cannot point outside its folder.
bool PlainFileName(const std::string& name) {
  return !name.empty() && name.size() < 256 && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name != "." && name != ".." && name.find('\0') == std::string::npos;
}

}  // namespace

bool FontSet::Load(const std::string& dir, std::string* error) {
  // Starts afresh, so face ids and references from an earlier load no longer hold.
  faces_.clear();
  groups_.clear();
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    faces_.clear();
    groups_.clear();
    return false;
  };
  const std::string list = dir + "/fonts.tsv";
  std::ifstream in(list, std::ios::binary);
  if (!in) return fail("cannot open the list of fonts " + list);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // The file is opened in binary mode, so the '\r' of a Windows line ending is still there.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::string where = list + " line " + std::to_string(number);
    const std::vector<std::string> cells = Engine::SplitAt(line, '\t');
    if (cells.size() < 3 || cells.size() > 4 || cells[0].empty() || !PlainFileName(cells[1]) || !PlainFileName(cells[2])) {
      // Before a first group has been accepted, a bad line fails the whole load, as it may be the
      // group every text relies on.
      if (groups_.empty()) return fail(where + " is not: group, regular file, bold file, languages");
      Engine::Log::Error(where + " is not: group, regular file, bold file, languages; left out");
      continue;
    }
    // The face lives on the heap, so references handed out by Face stay good when slots are moved.
    Slot regular{dir + "/" + cells[1], cells[0], std::make_unique<FontFace>()};
    Slot bold{dir + "/" + cells[2], cells[0], std::make_unique<FontFace>()};
    if (groups_.empty()) {
      // The first group is every text's: read now, or nothing is.
      std::string why;
      if (!regular.face->Load(regular.path, &why) || !bold.face->Load(bold.path, &why)) return fail(why);
      regular.tried = bold.tried = true;
    } else {
      // With an error code, is_regular_file reports a failure as false instead of throwing.
      std::error_code ec;
      const std::string* missing = !std::filesystem::is_regular_file(regular.path, ec) ? &regular.path
                                   : !std::filesystem::is_regular_file(bold.path, ec)  ? &bold.path
                                                                                       : nullptr;
      if (missing) {
        Engine::Log::Error("cannot open the font " + *missing + "; the " + cells[0] + " script's texts draw without it");
        // Nothing has been added yet, so a group missing either file leaves no stray slots behind.
        continue;
      }
    }
    Group group;
    group.name = cells[0];
    if (cells.size() == 4) {
      for (std::string& name : Engine::SplitAt(cells[3], ','))
        if (!name.empty()) group.languages.push_back(std::move(name));
    }
    // Each accepted line adds two slots: the first group gets 0 and 1, the second 2 and 3.
    group.regular = static_cast<int>(faces_.size());
    faces_.push_back(std::move(regular));
    group.bold = static_cast<int>(faces_.size());
    faces_.push_back(std::move(bold));
    groups_.push_back(std::move(group));
  }
  if (groups_.empty()) return fail(list + " names no fonts");
  return true;
}

const FontFace& FontSet::Face(int id) const {
  // The id is not range-checked; it must come from Groups or Order of the current load.
  Slot& slot = faces_[static_cast<std::size_t>(id)];
  if (!slot.tried) {
    // Set before the attempt, so a broken file is read and logged once, not for every text.
    slot.tried = true;
    std::string why;
    if (!slot.face->Load(slot.path, &why)) Engine::Log::Error(why + "; the " + slot.group + " script's texts draw without it");
  }
  return *slot.face;
}

// With latin (0, 1) and arabic (2, 3), regular weight and "Arabic" give 2, 0, while a language no
// group lists gives 0, 2.
std::vector<int> FontSet::Order(bool bold, const std::string& language) const {
  std::vector<int> order;
  order.reserve(groups_.size());
  for (const Group& g : groups_)
    for (const std::string& name : g.languages)
      if (name == language) order.push_back(bold ? g.bold : g.regular);
  for (const Group& g : groups_) {
    const int face = bold ? g.bold : g.regular;
    bool listed = false;
    // Skips faces the language pass has already put in front.
    for (int o : order) listed = listed || o == face;
    if (!listed) order.push_back(face);
  }
  // A text falls back on the first face, so that one is read now; a face that could not be read
  // is never tried.
  while (!order.empty() && !Face(order.front()).Loaded()) order.erase(order.begin());
  std::erase_if(order, [this](int face) {
    // A face not yet tried stays in the list, since its file may well be readable; it is not
    // opened just to find out.
    const Slot& slot = faces_[static_cast<std::size_t>(face)];
    return slot.tried && !slot.face->Loaded();
  });
  return order;
}

}  // namespace Platform::Gles
