#pragma once
// Where a Thai text may break into lines. Thai is written without spaces between its words, so
// the words are found with libthai's dictionary word breaker (Debian's libthai and libthai-data).
// The dictionary is read at the first Thai text that wraps, and kept. It is checked first, whole
// (libthai's reader and walker trust its numbers): when it cannot be read, is damaged, or does not
// break a plain Thai phrase where it should, that is logged once and Thai wraps only at its
// spaces, as any text does.
//
// One thread: the game's (the text is laid out where it is drawn).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Gles {

class ThaiWords {
public:
  enum class State {
    Unread,   // no Thai text has wrapped yet since the dictionary was named
    Read,     // the dictionary is in use
    Failed,   // it could not be read or is not a Thai dictionary: Thai wraps at spaces
    Waiting,  // none named yet (the page, until it has fetched one): Thai wraps at spaces, quietly
  };

  // The dictionary to read at the next Thai text that wraps: a file, or "" for libthai's own
  // place ($LIBTHAI_DICTDIR, else Debian's /usr/share/libthai/thbrk.tri), which is where the
  // process starts. The one read before is dropped, so a dictionary that failed is tried again.
  static void UseDictionary(const std::string& path);
  // No dictionary until one is named (see Waiting).
  static void WaitForDictionary();

  // Marks starts[i] (sized like the text) at each i where a line may start inside a run of Thai
  // letters of `text`, between two of its words: never inside a cluster (a letter with its marks,
  // a leading vowel with its consonant, a following vowel with its syllable). Marks nothing
  // without a dictionary.
  static void MarkWordStarts(const std::vector<std::uint32_t>& text, std::vector<bool>& starts);

  static State Status();
  // The dictionary named ("" for libthai's own place) and, when it failed, why.
  static const std::string& Dictionary();
  static const std::string& Problem();
  // Back to the start: libthai's own place, nothing read.
  static void Reset();

  static bool IsThai(std::uint32_t c) { return c >= 0x0E01 && c <= 0x0E5B; }
};

}  // namespace Platform::Gles
