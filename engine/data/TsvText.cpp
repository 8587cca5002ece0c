/*
 * Turns tab-separated text into numbered records and checks single values. The reader cuts the
 * text at line feeds, drops lines without data, then has the splitter and the trimmer make the
 * fields. The UTF-8 and integer checks stand apart and report bad input by returning false. No
 * function here keeps state between calls.
 */
#include "engine/data/TsvText.h"

namespace Engine {

std::string TrimSpaces(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\r')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

// Gives one part more than there are separators, so empty input yields one empty part and "a;"
// yields "a" and "".
std::vector<std::string> SplitAt(const std::string& s, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = s.find(separator, start);
    if (at == std::string::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

std::vector<TsvLine> ReadTsvLines(const std::string& text) {
  std::vector<TsvLine> lines;
  std::size_t start = 0;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
  int number = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // Counted before any line is skipped, so numbers match the file.
    ++number;
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    start = end + 1;
    const std::string trimmed = TrimSpaces(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    TsvLine out;
    out.number = number;
    // Splits the untrimmed line: leading and inner tabs keep their empty fields, so later fields
    // hold their column.
    for (const std::string& field : SplitAt(line, '\t')) out.fields.push_back(TrimSpaces(field));
    // Trailing tabs are an editor's habit, not empty fields.
    while (!out.fields.empty() && out.fields.back().empty()) out.fields.pop_back();
    if (out.fields.empty()) continue;  // nothing but tabs
    lines.push_back(std::move(out));
  }
  return lines;
}

bool IsValidUtf8(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t extra = 0;
    unsigned int cp = 0, min = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, cp = c & 0x1Fu, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, cp = c & 0x0Fu, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, cp = c & 0x07u, min = 0x10000;
    } else {
      return false;
    }
    // i + extra is the index of the sequence's last byte.
    if (i + extra >= s.size()) return false;  // truncated sequence
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (next & 0x3Fu);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, below 0x80, while E2 82 AC gives
    // 0x20AC and passes.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

// On failure `out` is left untouched.
bool ParseBoundedInt(const std::string& text, int min, int max, int& out) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && text[i] == '-') negative = true, ++i;
  // Refuses empty text and a lone "-".
  if (i == text.size()) return false;
  long long value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    if (value > 1000000000LL) return false;  // far past any bound we use; no overflow below
  }
  if (negative) value = -value;
  if (value < min || value > max) return false;
  out = static_cast<int>(value);
  return true;
}

}  // namespace Engine
