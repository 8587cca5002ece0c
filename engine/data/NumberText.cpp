#include "engine/data/NumberText.h"

#include <charconv>
#include <cmath>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>
#include <system_error>

namespace Engine {
namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Checks the decimal grammar ourselves: the standard libraries disagree on what their stream
// parsers accept around the edges (hex, "inf"), and runs must behave the same on desktop and web.
bool IsDecimalNumber(const std::string& s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t intDigits = 0, fracDigits = 0;
  while (i < n && IsDigit(s[i])) ++i, ++intDigits;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && IsDigit(s[i])) ++i, ++fracDigits;
  }
  if (intDigits + fracDigits == 0) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < n && IsDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == n;
}
}  // namespace

std::string NumberText::FormatGeneral(float v, int significantDigits) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  const int digits = significantDigits < 1 ? 1 : (significantDigits > 9 ? 9 : significantDigits);
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  // to_chars writes as printf's %.*g does in the C locale, whatever the global C++ locale or
  // setlocale() say (the same text a classic-locale stream with that precision gives).
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(v), std::chars_format::general, digits);
  return std::string(buffer, error == std::errc() ? end : buffer);  // at most 15 characters: always fits
#else
  // The browser build's libc++ has no floating-point to_chars: a classic-locale stream, which
  // ignores both the global C++ locale and setlocale(), writes the same text.
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << std::setprecision(digits) << static_cast<double>(v);
  return out.str();
#endif
}

bool NumberText::ParseInt(const std::string& text, int& out) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  // Accumulate as a negative number so that INT_MIN, whose magnitude exceeds INT_MAX, fits.
  constexpr long long kMin = std::numeric_limits<int>::min();
  constexpr long long kMax = std::numeric_limits<int>::max();
  long long value = 0;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return false;
    value = value * 10 - (text[i] - '0');
    if (value < kMin) return false;
  }
  if (!negative) {
    if (-value > kMax) return false;
    value = -value;
  }
  out = static_cast<int>(value);
  return true;
}

bool NumberText::ParseFloat(const std::string& text, float& out) {
  if (!IsDecimalNumber(text)) return false;
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  float value = 0;
  in >> std::noskipws >> value;
  if (in.fail()) {
    // The grammar is already checked, so failure means out of range. libc++ also fails on
    // underflow where libstdc++ quietly returns the tiny value; accept tiny results from both
    // so that the two platforms agree, and refuse overflow.
    if (!(std::isfinite(value) && std::fabs(value) < 1.0f)) return false;
  } else if (in.peek() != std::char_traits<char>::eof()) {
    return false;
  }
  if (!std::isfinite(value)) return false;
  out = value;
  return true;
}

}  // namespace Engine
