/*
 * Turns a tab-separated table into looked-up texts, with one process-wide state holding the table
 * and the chosen language. A load splits the input into lines and cells, builds a new table on the
 * side and swaps it in only once the header has passed. Lookups go from key to row, then from row
 * to the cell at the language's column. A load or a real switch updates the state first, then
 * bumps the draw stamp, then raises the event, so handlers already read the new texts.
 */
#include "engine/data/Localization.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/DrawStamp.h"
#include "engine/core/Log.h"
#include "engine/data/TsvText.h"

namespace Engine {
namespace {
const char* const kEnglish = "English";

// Cell i of every row belongs to languages[i]. The key column is not counted, so header column 1
// is index 0 here.
struct Table {
  std::vector<std::string> languages;
  std::map<std::string, std::vector<std::string>> rows;  // key -> one cell per language
  int english = -1;                                      // column of English, -1 if none
};

// `current` and `column` change together: when `column` is not -1, `current` is that column's
// header as the table spells it.
struct State {
  Table table;
  std::string current = kEnglish;
  int column = -1;  // column of the current language, -1 if the table lacks it
};

// A function-local static is built on first use, so calls made during another file's static
// initialization find it ready.
State& S() {
  static State state;
  return state;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Bytes outside A-Z must match exactly, so accented letters in UTF-8 names are still
// case-sensitive.
bool EqualsIgnoreAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

int FindColumn(const std::vector<std::string>& languages, const std::string& name) {
  for (std::size_t i = 0; i < languages.size(); ++i)
    if (EqualsIgnoreAsciiCase(languages[i], name)) return static_cast<int>(i);
  return -1;
}

// Always gives at least one cell, so callers may read cell 0 unchecked. Empty cells are kept: "a",
// tab, tab, "b" gives three cells, and a trailing tab adds an empty last one.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return cells;
    start = tab + 1;
  }
}

// Runs after the split, so an escaped tab never starts a new column.
std::string Unescape(const std::string& cell) {
  std::string out;
  out.reserve(cell.size());
  for (std::size_t i = 0; i < cell.size(); ++i) {
    const char c = cell[i];
    const char next = i + 1 < cell.size() ? cell[i + 1] : '\0';
    if (c == '\\' && (next == 't' || next == 'n' || next == '\\')) {
      out += next == 't' ? '\t' : next == 'n' ? '\n' : '\\';
      // Skips the consumed character so that it cannot begin another escape: two backslashes
      // followed by n give one backslash and the letter n, not a line break.
      ++i;
    } else {
      out += c;  // an unknown escape stays as written
    }
  }
  return out;
}
}  // namespace

bool Localization::LoadFile(const std::string& path) {
  // Binary mode hands over the bytes unchanged on every platform; LoadText deals with carriage
  // returns itself.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    Log::Error("Localization: cannot read '" + path + "'");
    return false;
  }
  return LoadText(text.str(), path);
}

bool Localization::LoadText(const std::string& text, const std::string& sourceName) {
  std::vector<std::string> lines;
  {
    // A leading byte order mark would otherwise become part of the first header cell, which would
    // then not equal "key".
    std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // With <=, empty text still yields one empty line, and text ending in a line break yields an
    // empty last line, which the row loop skips. Blank lines stay in the list so that indexes
    // match the file's line numbers.
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(std::move(line));
      start = end + 1;
    }
  }
  const auto error = [&](std::size_t lineIndex, const std::string& what) {
    Log::Error(sourceName + ":" + std::to_string(lineIndex + 1) + ": " + what);
  };

  // Filled locally, so every return for a bad header leaves the shared state untouched.
  Table table;
  const std::vector<std::string> header = SplitTabs(lines.empty() ? std::string() : lines[0]);
  const auto badHeader = [&](const std::string& what) {
    error(0, what + "; texts not loaded");
    return false;
  };
  if (!EqualsIgnoreAsciiCase(header[0], "key")) return badHeader("the header must start with 'key'");
  if (header.size() < 2) return badHeader("the header names no language");
  if (!IsValidUtf8(lines[0])) return badHeader("the header is not valid UTF-8");
  for (std::size_t i = 1; i < header.size(); ++i) {
    if (header[i].empty()) return badHeader("language " + std::to_string(i) + " has no name");
    // The comparison ignores ASCII case, as lookups do: "French" and "french" would compete for
    // the same name.
    if (FindColumn(table.languages, header[i]) >= 0) return badHeader("language '" + header[i] + "' repeats");
    table.languages.push_back(header[i]);
  }
  table.english = FindColumn(table.languages, kEnglish);

  std::map<std::string, std::size_t> firstLine;
  for (std::size_t n = 1; n < lines.size(); ++n) {
    if (lines[n].empty()) continue;
    std::vector<std::string> cells = SplitTabs(lines[n]);
    // Text indexes a row by language column without a bounds check, and relies on every stored row
    // having exactly one cell per language.
    if (cells.size() != header.size()) {
      error(n, "expected " + std::to_string(header.size()) + " columns, found " +
                   std::to_string(cells.size()) + "; line skipped");
      continue;
    }
    if (cells[0].empty()) {
      error(n, "empty key; line skipped");
      continue;
    }
    if (!IsValidUtf8(lines[n])) {
      error(n, "not valid UTF-8; line skipped");
      continue;
    }
    // Reached only by lines that passed the checks above, so a malformed line does not claim its
    // key and a later good line can still define it. The first valid definition wins.
    const auto [it, added] = firstLine.emplace(cells[0], n);
    if (!added) {
      error(n, "key '" + cells[0] + "' already defined on line " + std::to_string(it->second + 1) +
                   "; line skipped");
      continue;
    }
    std::vector<std::string> texts;
    texts.reserve(cells.size() - 1);
    for (std::size_t i = 1; i < cells.size(); ++i) texts.push_back(Unescape(cells[i]));
    table.rows.emplace(cells[0], std::move(texts));
  }

  State& s = S();
  s.table = std::move(table);
  const int column = FindColumn(s.table.languages, s.current);
  // Takes the new table's spelling, so "French" becomes "FRENCH" if the header says so.
  s.current = column >= 0 ? s.table.languages[static_cast<std::size_t>(column)] : std::string(kEnglish);
  // Looked up again because the fallback may have changed the name; it stays -1 if the table has
  // no English either.
  s.column = FindColumn(s.table.languages, s.current);
  DrawStamp::Bump();  // texts are drawn in the language's letter forms
  OnLanguageChanged.Raise();
  return true;
}

void Localization::Reset() {
  S() = State{};
  DrawStamp::Bump();
}

// The reference is to the live state, so its contents change with the next load or reset.
const std::vector<std::string>& Localization::Languages() { return S().table.languages; }

std::string Localization::FindLanguage(const std::string& name) {
  const auto& languages = S().table.languages;
  const int column = FindColumn(languages, name);
  return column >= 0 ? languages[static_cast<std::size_t>(column)] : std::string();
}

bool Localization::SetLanguage(const std::string& name) {
  State& s = S();
  const int column = FindColumn(s.table.languages, name);
  if (column < 0) return false;
  // Choosing the language already in use succeeds without a redraw or an event.
  if (column == s.column) return true;
  s.column = column;
  s.current = s.table.languages[static_cast<std::size_t>(column)];
  DrawStamp::Bump();  // texts are drawn in the language's letter forms
  OnLanguageChanged.Raise();
  return true;
}

const std::string& Localization::CurrentLanguage() { return S().current; }

bool Localization::HasKey(const std::string& key) { return S().table.rows.count(key) != 0; }

std::string Localization::Text(const std::string& key) {
  const State& s = S();
  const auto row = s.table.rows.find(key);
  if (row == s.table.rows.end()) return {};
  const std::vector<std::string>& cells = row->second;
  // The column is -1 only when the table has no English either, so an unknown key and a table
  // lacking both languages each give empty text.
  if (s.column >= 0 && !cells[static_cast<std::size_t>(s.column)].empty())
    return cells[static_cast<std::size_t>(s.column)];
  return s.table.english >= 0 ? cells[static_cast<std::size_t>(s.table.english)] : std::string();
}

std::string Localization::Format(const std::string& key, const std::vector<std::string>& args) {
  return FormatPattern(Text(key), args);
}

std::string Localization::FormatPattern(const std::string& pattern, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size());
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    // Doubled braces are tested before placeholders: "{{0}}" gives "{0}" whatever the arguments,
    // while "{{{0}}}" gives the first argument in single braces.
    if ((c == '{' && next == '{') || (c == '}' && next == '}')) {
      out += c;
      i += 2;
      continue;
    }
    if (c == '{') {
      // {digits}: at most 9 digits, so that the index cannot overflow.
      std::size_t j = i + 1;
      std::size_t index = 0;
      // For "{12}" the index goes 0, 1, 12 and j stops at the closing brace.
      while (j < pattern.size() && j - i <= 9 && pattern[j] >= '0' && pattern[j] <= '9')
        index = index * 10 + static_cast<std::size_t>(pattern[j++] - '0');
      // The first test rejects "{}". On any mismatch only the opening brace is copied below and
      // scanning resumes right after it, so "{7}" with two arguments comes out unchanged.
      if (j > i + 1 && j < pattern.size() && pattern[j] == '}' && index < args.size()) {
        // Inserted text is not scanned again, so braces inside an argument appear as they are.
        out += args[index];
        i = j + 1;
        continue;
      }
    }
    out += c;  // anything else, including a placeholder with no argument, stays as written
    ++i;
  }
  return out;
}

const std::vector<std::string>& Localization::KnownLanguageNames() {
  static const std::vector<std::string> names = {
      "English",    "French",  "Spanish",    "Italian",    "German",  "Korean",   "Chinese",
      "Japanese",   "Russian", "Portuguese", "Polish",     "Bengali", "Bosnian",  "Catalan",
      "Czech",      "Welsh",   "Danish",     "Finnish",    "Hindi",   "Croatian", "Hungarian",
      "Indonesian", "Dutch",   "Slovak",     "Albanian",   "Serbian", "Swedish",  "Swahili",
      "Tamil",      "Thai",    "Turkish",    "Vietnamese", "Arabic",  "ChineseTW"};
  return names;
}

// Searches the fixed list, not the loaded table, so it works before any load; a name found here
// can still be refused by SetLanguage.
std::string Localization::FindKnownLanguage(const std::string& name) {
  const auto& known = KnownLanguageNames();
  const int at = FindColumn(known, name);
  return at >= 0 ? known[static_cast<std::size_t>(at)] : std::string();
}

}  // namespace Engine
