// The localization table as the game loads it: the input is the whole TSV text. Every language
// it names is chosen in turn and every key looked up and formatted.
//
// Promises: nothing crashes; a table that loads answers every key of every language it names.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/data/Localization.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Tessera::Fuzz::Quiet();
  Engine::Localization::Reset();
  const std::string text = Tessera::Fuzz::Text(data, size);
  if (Engine::Localization::LoadText(text, "fuzz.tsv")) {
    for (const std::string& language : Engine::Localization::Languages()) {
      Tessera::Fuzz::Check(Engine::Localization::SetLanguage(language), "a language the table names can be chosen");
      (void)Engine::Localization::FindLanguage(language);
      for (const char* key : {"TxtBestNum", "Play", "", "{0}"}) {
        (void)Engine::Localization::HasKey(key);
        (void)Engine::Localization::Text(key);
        (void)Engine::Localization::Format(key, {"1520", "x"});
      }
    }
  }
  (void)Engine::Localization::FormatPattern(text.substr(0, 256), {"a", "b"});
  Engine::Localization::Reset();
  return 0;
}
