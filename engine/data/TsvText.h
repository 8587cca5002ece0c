#pragma once
// The tab-separated text the content assets are written in: one record a line, blank lines and
// lines starting with '#' ignored, a leading byte-order mark and Windows line ends tolerated.
#include <string>
#include <vector>

namespace Engine {

struct TsvLine {
  int number = 0;  // 1-based line number in the file, for error lines
  std::vector<std::string> fields;
};

// The lines that carry data (the header included), split at tabs, each field trimmed of spaces.
std::vector<TsvLine> ReadTsvLines(const std::string& text);

std::string TrimSpaces(const std::string& s);
// Splits at every `separator`; "a;;b" gives an empty middle part.
std::vector<std::string> SplitAt(const std::string& s, char separator);
// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or values past U+10FFFF.
bool IsValidUtf8(const std::string& s);
// A whole decimal integer (optional leading '-') within [min, max]; no other characters.
bool ParseBoundedInt(const std::string& text, int min, int max, int& out);

}  // namespace Engine
