/*
 * Picks the folder and the file name for a saved picture. Find gathers the environment and the
 * text of user-dirs.dirs and hands them to Resolve, which decides from its arguments alone.
 * NewFile is a separate step that looks for a free name in a folder already chosen. Nothing is
 * created on disk here, and an empty string means that no answer was found.
 */
#include "platform/sdl/PicturesFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace Platform::Sdl {
namespace fs = std::filesystem;

namespace {
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  // A file that cannot be opened reads as empty text, so Resolve goes on to its next choice.
  if (!in) return {};
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The value of XDG_PICTURES_DIR="..." in user-dirs.dirs, $HOME expanded at its start as the file
// allows; empty when absent or not an absolute folder.
std::string FromUserDirs(const std::string& text, const std::string& home) {
  std::istringstream lines(text);
  std::string found;
  for (std::string line; std::getline(lines, line);) {
    const std::string key = "XDG_PICTURES_DIR=";
    const auto at = line.find_first_not_of(" \t");
    // The key must be the first thing after the indentation, which also skips lines commented out
    // with #.
    if (at == std::string::npos || line.compare(at, key.size(), key) != 0) continue;
    std::string value = line.substr(at + key.size());
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.pop_back();
    // The length test matters for a lone quote mark, which would pass as both the first and the
    // last character.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    // With home /home/me, "$HOME/Bilder" becomes /home/me/Bilder; 5 is the length of $HOME.
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    // A rejected line is only skipped: a good value found on an earlier line stands.
    if (value.empty() || value[0] != '/' || value.find("..") != std::string::npos) continue;
    found = value;  // the last one counts, as the shell would read it
  }
  // Pointing at home itself means "no pictures folder" to the XDG tools.
  if (!found.empty() && fs::path(found).lexically_normal() == fs::path(home).lexically_normal()) return {};
  return found;
}
}  // namespace

std::string PicturesFolder::Resolve(const std::string& home, const std::string& picturesEnv, const std::string& userDirs) {
  // An absolute path from the environment wins unchecked against the disk, and works even without
  // a home.
  if (!picturesEnv.empty() && picturesEnv[0] == '/') return picturesEnv;
  if (home.empty() || home[0] != '/') return {};
  const std::string fromFile = FromUserDirs(userDirs, home);
  if (!fromFile.empty()) return fromFile;
  return (fs::path(home) / "Pictures").string();
}

std::string PicturesFolder::Find() {
  const std::string home = Env("HOME");
  std::string config = Env("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is treated as unset.
  if (config.empty() || config[0] != '/') config = home.empty() ? std::string() : home + "/.config";
  const std::string userDirs = config.empty() ? std::string() : ReadFile(fs::path(config) / "user-dirs.dirs");
  return Resolve(home, Env("XDG_PICTURES_DIR"), userDirs);
}

std::string PicturesFolder::NewFile(const std::string& folder, const std::string& stamp) {
  const fs::path dir(folder);
  std::error_code ec;
  // The first try has no number, the following ones run from -2 to -999; when all of them exist
  // the result is empty.
  for (int n = 1; n < 1000; ++n) {
    const std::string name = "Tessera-" + stamp + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".png";
    const fs::path candidate = dir / name;
    if (!fs::exists(candidate, ec)) return candidate.string();
  }
  return {};
}

}  // namespace Platform::Sdl
