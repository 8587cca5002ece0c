#pragma once
// The game's texts in every language, from a UTF-8 tab-separated table:
//
//   key<TAB>English<TAB>French...     column headers are language names
//   BtnPlay<TAB>Play<TAB>Jouer...     one key per line
//
// In texts, "\t", "\n" and "\\" stand for a tab, a line break and a backslash. A malformed line
// (wrong column count, empty or repeated key, bad UTF-8) is skipped with an error naming the file
// and line. A cell left empty falls back to the English text.
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace Engine {

class Localization {
public:
  // Replace the table. On a bad header (or an unreadable file) the old table stays and false is
  // returned. The current language is kept if the new table has it, otherwise it becomes English.
  static bool LoadFile(const std::string& path);
  static bool LoadText(const std::string& text, const std::string& sourceName);
  // Back to the state before any load: no texts, English.
  static void Reset();

  // Column headers of the loaded table, in file order.
  static const std::vector<std::string>& Languages();
  // The table's spelling of `name`, compared ignoring ASCII letter case; empty if absent.
  static std::string FindLanguage(const std::string& name);
  // Switches to a language of the table (any letter case). Unknown names change nothing.
  static bool SetLanguage(const std::string& name);
  static const std::string& CurrentLanguage();

  static bool HasKey(const std::string& key);
  // The text in the current language, else in English; empty for an unknown key.
  static std::string Text(const std::string& key);
  // Text(key) with {0}, {1}... replaced by args. A placeholder without an argument stays as
  // written; "{{" and "}}" give single braces. Empty when the text is missing or empty.
  static std::string Format(const std::string& key, const std::vector<std::string>& args);
  // The same substitution on a given pattern.
  static std::string FormatPattern(const std::string& pattern, const std::vector<std::string>& args);

  // Every language the game knows by name, in the order its settings number them.
  static const std::vector<std::string>& KnownLanguageNames();
  // The game's spelling of `name` among those, compared ignoring ASCII letter case; empty if unknown.
  static std::string FindKnownLanguage(const std::string& name);

  // Raised after the current language changes, and after a load replaces the texts, so that
  // shown texts can refresh.
  static inline Event<> OnLanguageChanged;
};

}  // namespace Engine
