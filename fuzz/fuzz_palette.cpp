// The palette as the game reads it (assets/palette.tsv): the input is the whole TSV text.
//
// Promises: nothing crashes; a palette that is accepted gives both themes' entries and a sprite
// table for both boards.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "game/content/Palette.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Tessera::Fuzz::Quiet();
  const auto palette = Zorvik::Plenthor::Content::ParsePalette(Tessera::Fuzz::Text(data, size), "fuzz.tsv");
  if (palette) {
    for (const bool hexagonal : {false, true}) {
      Tessera::Fuzz::Check(!palette->SpriteTable(hexagonal).empty(), "an accepted palette has sprites");
      for (const bool dark : {true, false})
        Tessera::Fuzz::Check(!palette->Entries(dark, hexagonal).empty(), "an accepted palette has entries");
    }
  }
  Engine::Log::Clear();
  return 0;
}
