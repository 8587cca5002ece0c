/*
 * Resolves the data folder on each AssetsDir call and builds file paths, the missing-file check
 * and its message on that result. SetAssetsDir stores an override that the next call sees at once,
 * while the folder beside the program is worked out a single time. ReadTextFile stands apart and
 * opens the path as given.
 */
#include "game/content/AssetPath.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace Zorvik::Plenthor::Content {
namespace {
std::string& Override() {
  static std::string dir;
  return dir;
}

// Without the words every button is blank; the other tables have fallbacks of their own.
const char* const kRequiredFiles[] = {"localization.tsv"};

// The error code keeps is_regular_file from throwing, so a folder that cannot be examined counts
// as lacking the file.
bool HasRequiredFiles(const std::filesystem::path& dir) {
  std::error_code ec;
  for (const char* name : kRequiredFiles)
    if (!std::filesystem::is_regular_file(dir / name, ec)) return false;
  return true;
}

// The running program's folder, found once (Linux keeps the link; elsewhere it is empty).
const std::string& ProgramDir() {
  static const std::string dir = [] {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
  }();
  return dir;
}
}  // namespace

std::string AssetsDirBeside(const std::string& programDir) {
  const std::filesystem::path base = programDir.empty() ? std::filesystem::path(".") : std::filesystem::path(programDir);
  const auto installed = (base / ".." / "share" / "tessera").lexically_normal();
  const auto buildTree = base / "assets";
  if (!HasRequiredFiles(installed) && HasRequiredFiles(buildTree)) return buildTree.string();
  return installed.string();
}

std::string AssetsDir() {
  if (!Override().empty()) return Override();
  // A variable set to empty text counts as unset.
  if (const char* env = std::getenv("TESSERA_ASSETS"); env && *env) return env;
  // Fixed at the first call that gets this far, so files put in place later do not change the
  // choice while the program runs.
  static const std::string beside = AssetsDirBeside(ProgramDir());
  return beside;
}

std::vector<std::string> MissingAssetFiles() {
  const std::filesystem::path dir = AssetsDir();
  std::vector<std::string> missing;
  std::error_code ec;
  for (const char* name : kRequiredFiles)
    if (!std::filesystem::is_regular_file(dir / name, ec)) missing.emplace_back(name);
  return missing;
}

std::string MissingAssetsMessage(const std::vector<std::string>& missing) {
  std::string names;
  for (const auto& name : missing) names += (names.empty() ? "" : ", ") + name;
  return "the game's data files are not in " + AssetsDir() + " (missing: " + names +
         "); name their folder with --assets DIR or $TESSERA_ASSETS";
}

std::string AssetPath(const std::string& fileName) {
  std::string dir = AssetsDir();
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + fileName;
}

void SetAssetsDir(const std::string& dir) { Override() = dir; }

bool ReadTextFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  // An empty file still succeeds: the test is on in, not on buffer, whose insertion fails when no
  // characters arrive. A failed read leaves out untouched.
  if (in.bad()) return false;
  out = buffer.str();
  return true;
}

}  // namespace Zorvik::Plenthor::Content
