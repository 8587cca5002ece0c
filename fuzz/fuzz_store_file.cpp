// The store file as SQLite opens it: the input is the whole file. The store is opened, read,
// written and opened again.
//
// Promises: nothing crashes; a file that cannot serve is set aside and a fresh store works; what
// was flushed reads back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/data/Prefs.h"
#include "engine/data/SqlitePrefsBackend.h"
#include "fuzz/FuzzCheck.h"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessera-fuzz-store-XXXXXX").string();
    const char* made = ::mkdtemp(pattern.data());
    if (!made) std::abort();
    return std::filesystem::path(made);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Tessera::Fuzz::Quiet();
  const std::filesystem::path folder = Folder();
  for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
  const std::string file = (folder / "tessera.db").string();
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  Engine::Prefs::Use(std::make_unique<Engine::SqlitePrefsBackend>(file));
  for (const auto& [key, value] : Engine::Prefs::All()) (void)key, (void)value;
  (void)Engine::Prefs::GetString("GameData", "");
  (void)Engine::Prefs::GetInt("LaunchCount", 0);
  Engine::Prefs::SetInt("LaunchCount", 7);
  Engine::Prefs::SetString("GameData", "<resources />");
  const bool flushed = Engine::Prefs::Flush();
  Engine::Prefs::Close();

  Engine::Prefs::Use(std::make_unique<Engine::SqlitePrefsBackend>(file));
  if (flushed) {
    Tessera::Fuzz::Check(Engine::Prefs::GetInt("LaunchCount", 0) == 7, "a flushed number reads back");
    Tessera::Fuzz::Check(Engine::Prefs::GetString("GameData", "") == "<resources />", "a flushed text reads back");
  }
  Engine::Prefs::Close();
  return 0;
}
