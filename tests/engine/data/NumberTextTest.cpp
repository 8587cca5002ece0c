/*
 * Checks that NumberText turns floats into text and text into numbers the same way whatever locale
 * the process uses. Formatting is compared with a fixed table and with printf's %g; parsing is
 * checked with lists of accepted and refused texts. The locale tests then repeat a few of these
 * calls under a decimal comma, set once through the C++ locale and once through the C locale. The
 * last test joins both directions: nine digits written and read back must give the same float.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale>
#include <string>
#include <vector>

#include "engine/data/NumberText.h"

namespace Engine {
namespace {

struct FormatCase {
  float value;
  int digits;
  const char* text;
};

// `digits` counts significant digits, not decimals, and is clamped to 1 to 9. The style changes as
// with %g: 12345678 has a decimal exponent of 7, which is not below the 7 digits asked for, so it
// is written as 1.234568e+07. On the small side 0.0001 stays plain, while 0.00001, with exponent
// -5, becomes 1e-05. Trailing zeros are dropped, and negative zero keeps its sign.
const std::vector<FormatCase> kFormatCases = {
    {0.77f, 7, "0.77"},
    {1.f, 7, "1"},
    {0.f, 7, "0"},
    {-0.f, 7, "-0"},
    {-2.5f, 7, "-2.5"},
    {0.1234567891f, 7, "0.1234568"},
    {100000.f, 7, "100000"},
    {1234567.f, 7, "1234567"},
    {12345678.f, 7, "1.234568e+07"},
    {0.0001f, 7, "0.0001"},
    {0.00001f, 7, "1e-05"},
    {3.14159265f, 3, "3.14"},
    {0.5f, 0, "0.5"},  // clamped to one digit
    {2.75f, -4, "3"},  // clamped to one digit
    {0.1f, 9, "0.100000001"},
    {0.1f, 40, "0.100000001"},  // clamped to nine digits
    {16777216.f, 9, "16777216"},
    {std::numeric_limits<float>::infinity(), 7, "inf"},
    {-std::numeric_limits<float>::infinity(), 7, "-inf"},
    {std::numeric_limits<float>::quiet_NaN(), 7, "nan"},
};

TEST(NumberTextTest, FormatGeneralTable) {
  for (const FormatCase& c : kFormatCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NumberText::FormatGeneral(c.value, c.digits), c.text);
  }
  EXPECT_EQ(NumberText::FormatGeneral(0.77f), "0.77");  // seven digits by default
}

TEST(NumberTextTest, FormatGeneralMatchesPrintfGInTheClassicLocale) {
  // The values probe rounding and the change of style. 9999999 still fits seven digits, while
  // 99999999 is stored as the nearest float, 100000000, and prints as 1e+08.
  for (const float v : {1e-30f, 3.3333333f, -123.456f, 9999999.f, 99999999.f, 6.02e23f, 1.17549435e-38f}) {
    char expected[64];
    // snprintf follows the C locale, so this comparison needs the "C" locale to be in force. That
    // is why the locale fixture restores it.
    std::snprintf(expected, sizeof expected, "%.7g", static_cast<double>(v));
    EXPECT_EQ(NumberText::FormatGeneral(v), expected);
  }
}

// A C++ locale that writes and reads a decimal comma.
class CommaPunct : public std::numpunct<char> {
protected:
  char do_decimal_point() const override { return ','; }
  // With the dot as separator and groups of three, a stream using this locale would write 1234567
  // as 1.234.567, so grouping would show up as clearly as the comma.
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

class NumberTextLocaleTest : public ::testing::Test {
protected:
  // Both locales belong to the whole process, so leaving either changed would affect the tests
  // that run afterwards.
  void TearDown() override {
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
  }
};

TEST_F(NumberTextLocaleTest, GlobalCppLocaleWithACommaChangesNothing) {
  // The locale takes ownership of the facet and deletes it. A locale built this way has no name,
  // so making it global leaves the C locale as it was; the next test covers that one.
  std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
  EXPECT_EQ(NumberText::FormatGeneral(0.77f), "0.77");
  EXPECT_EQ(NumberText::FormatGeneral(1234567.f), "1234567");
  float f = 0;
  EXPECT_TRUE(NumberText::ParseFloat("1.5", f));
  EXPECT_EQ(f, 1.5f);
  // The comma must be refused even while the locale calls it the decimal point.
  EXPECT_FALSE(NumberText::ParseFloat("1,5", f));
}

TEST_F(NumberTextLocaleTest, CLocaleWithACommaChangesNothing) {
  const char* found = nullptr;
  // Which locales are installed, and how their names are spelled, differs between systems.
  // setlocale returns null for an unknown name and changes nothing, so the first one that works is
  // used.
  for (const char* name :
       {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8", "de_DE", "fr_FR"})
    if (std::setlocale(LC_ALL, name)) {
      found = name;
      break;
    }
  if (!found) GTEST_SKIP() << "no locale with a decimal comma is installed";
  char probe[16];
  // Proves that the C library really writes a comma now. Without this the checks below could pass
  // without testing anything.
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  if (std::string(probe) != "0,5") GTEST_SKIP() << found << " does not use a decimal comma";
  EXPECT_EQ(NumberText::FormatGeneral(0.77f), "0.77");
  float f = 0;
  EXPECT_TRUE(NumberText::ParseFloat("0.25", f));
  EXPECT_EQ(f, 0.25f);
  EXPECT_FALSE(NumberText::ParseFloat("0,25", f));
}

TEST(NumberTextTest, ParseIntAcceptsOnlyWholeDecimalIntegersInRange) {
  const std::vector<std::pair<std::string, int>> good = {{"0", 0},
                                                         {"-0", 0},
                                                         {"+5", 5},
                                                         {"007", 7},
                                                         {"-42", -42},
                                                         {"2147483647", 2147483647},
                                                         {"-2147483648", std::numeric_limits<int>::min()},
                                                         {"000000000000000001", 1}};
  for (const auto& [text, value] : good) {
    SCOPED_TRACE(text);
    // 99 is not among the expected values, so a parser that returned true without storing a result
    // would be caught. In the refused cases below it shows that a failure leaves the output
    // untouched.
    int out = 99;
    EXPECT_TRUE(NumberText::ParseInt(text, out));
    EXPECT_EQ(out, value);
  }
  // The limits are tested one step outside the range of int on both sides. The last text is built
  // with an explicit length so that its zero byte counts as a character; as a plain C string it
  // would be just "1" and valid.
  for (const std::string& text : std::vector<std::string>{
           "", "+", "-", " 1", "1 ", "1.0", "2147483648", "-2147483649", "99999999999999999999", "0x10",
           "1e3", "12a", "--1", "+-1", "\xd9\xa1", std::string("1\0", 2)}) {
    SCOPED_TRACE(text);
    int out = 99;
    EXPECT_FALSE(NumberText::ParseInt(text, out));
    EXPECT_EQ(out, 99);
  }
}

TEST(NumberTextTest, ParseFloatAcceptsOnlyWholeFiniteDecimalNumbers) {
  // Digits may be missing on one side of the point, but not on both. Too small and too large are
  // treated differently: 1e-50 is accepted as 0, while 1e39 in the refused list exceeds the
  // largest float and fails.
  const std::vector<std::pair<std::string, float>> good = {
      {"0.77", 0.77f},
      {"1", 1.f},
      {"-2.5", -2.5f},
      {"+3", 3.f},
      {".5", 0.5f},
      {"5.", 5.f},
      {"1e3", 1000.f},
      {"1E-3", 0.001f},
      {"-0", -0.f},
      {"007.25", 7.25f},
      {"3.4028235e38", std::numeric_limits<float>::max()},
      {"1e-50", 0.f}};
  for (const auto& [text, value] : good) {
    SCOPED_TRACE(text);
    float out = 99;
    EXPECT_TRUE(NumberText::ParseFloat(text, out));
    EXPECT_EQ(out, value);
  }
  for (const std::string& text : std::vector<std::string>{"",         ".",
                                                          "-",        "e5",
                                                          "1e",       "1e+",
                                                          " 1",       "1 ",
                                                          "1,5",      "inf",
                                                          "-inf",     "nan",
                                                          "infinity", "0x1p3",
                                                          "1e39",     "-1e39",
                                                          "1.2.3",    "--1",
                                                          "+-1",      "1f",
                                                          "1..0",     std::string("1\0", 2)}) {
    SCOPED_TRACE(text);
    float out = 99;
    EXPECT_FALSE(NumberText::ParseFloat(text, out));
    EXPECT_EQ(out, 99.f);
  }
}

TEST(NumberTextTest, NineDigitsRoundTripExactly) {
  // Nine significant digits are enough to identify any float. The list includes 1.4e-45, the
  // smallest positive one, which a parser that flushed tiny values to zero would lose.
  for (const float v : {0.1f, 0.77f, -1.f / 3.f, 123456.789f, 1e-20f, 3.0e38f, 1.4e-45f}) {
    const std::string text = NumberText::FormatGeneral(v, 9);
    SCOPED_TRACE(text);
    float back = 0;
    ASSERT_TRUE(NumberText::ParseFloat(text, back));
    EXPECT_EQ(back, v);
  }
}

}  // namespace
}  // namespace Engine
