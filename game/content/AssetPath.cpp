#include "game/content/AssetPath.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#ifndef TESSERA_SOURCE_DIR
#define TESSERA_SOURCE_DIR "."
#endif

namespace Zorvik::Plenthor::Content {
namespace {
std::string& Override() {
  static std::string dir;
  return dir;
}
}  // namespace

std::string AssetsDir() {
  if (!Override().empty()) return Override();
  if (const char* env = std::getenv("TESSERA_ASSETS"); env && *env) return env;
  return std::string(TESSERA_SOURCE_DIR) + "/assets";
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
  if (in.bad()) return false;
  out = buffer.str();
  return true;
}

}  // namespace Zorvik::Plenthor::Content
