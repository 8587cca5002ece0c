#pragma once
// Number text that reads and writes the same on every machine: the C and C++ locales never
// change the decimal point, so saved and exchanged numbers stay readable everywhere.
#include <string>

namespace Engine {

class NumberText {
public:
  // Like "%.*g" in the classic locale: 0.77f -> "0.77", 1 -> "1", 1e10f -> "1e+10".
  // significantDigits is clamped to [1, 9] (9 digits round-trip any float).
  // Non-finite values give "nan", "inf" and "-inf".
  static std::string FormatGeneral(float v, int significantDigits = 7);

  // Strict: the whole text is an optional sign and decimal digits, no spaces, within int's range.
  // On failure returns false and leaves `out` untouched.
  static bool ParseInt(const std::string& text, int& out);

  // Strict: the whole text is a decimal number ([sign] digits [. digits] [e [sign] digits]),
  // no spaces, no hex, no "inf"/"nan", and finite as a float. On failure `out` is untouched.
  static bool ParseFloat(const std::string& text, float& out);
};

}  // namespace Engine
