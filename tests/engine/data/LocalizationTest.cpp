/*
 * Checks a tab-separated text table from loading to lookup: the header names the languages, later
 * rows give one text per language, and a lookup takes the current language's cell or falls back to
 * English. Most tests load a small table from a string, choose a language, then compare looked-up
 * or formatted texts and search the log for the errors expected. The table, the current language
 * and the log are reached through static calls, so a test starts from whatever the process holds
 * unless it loads its own table. The last test loads the real asset and then reads the same file
 * again by hand, because the lookup would hide gaps in it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Localization.h"

namespace Engine {
namespace {

// Each row serves a different case: all cells filled, an empty German cell, escapes, and a row
// with no text at all. A doubled backslash here is a single one in the table, so the loader
// receives a backslash and an n, not a line break.
const char* const kTable =
    "key\tEnglish\tFrench\tGerman\n"
    "BtnPlay\tPlay\tJouer\tSpielen\n"
    "TxtBestNum\tBest {0}\tMeilleur {0}\t\n"
    "TxtTwoLines\tOne\\nTwo\\tTab \\\\n\tUn\\nDeux\tEins\\x\n"
    "TxtEmpty\t\t\t\n";

class LocalizationTest : public ::testing::Test {
protected:
  // Subscribers may capture locals of a test by reference. A failed ASSERT returns before the
  // test's own Unsubscribe, so clearing here keeps a later language change from calling into a
  // dead stack frame.
  void TearDown() override {
    Localization::OnLanguageChanged.Clear();
  }
};

// Holds only while no table has been loaded in this process. English is then current although the
// language list is empty, and French is refused because no column offers it.
TEST_F(LocalizationTest, DefaultsToEnglishWithNoTexts) {
  EXPECT_EQ(Localization::CurrentLanguage(), "English");
  EXPECT_TRUE(Localization::Languages().empty());
  EXPECT_EQ(Localization::Text("BtnPlay"), "");
  EXPECT_FALSE(Localization::SetLanguage("French"));
}

TEST_F(LocalizationTest, LoadsLanguagesAndTexts) {
  ASSERT_TRUE(Localization::LoadText(kTable, "test.tsv"));
  EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"English", "French", "German"}));
  EXPECT_EQ(Localization::CurrentLanguage(), "English");
  EXPECT_EQ(Localization::Text("BtnPlay"), "Play");
  // The cell holds \n, \t and \\n. The first two become a line break and a tab; in the third the
  // escaped backslash is consumed as a pair, so the n after it stays a plain letter.
  EXPECT_EQ(Localization::Text("TxtTwoLines"), "One\nTwo\tTab \\n");
  // Text() returns an empty string both for a missing key and for a row without texts, so HasKey()
  // is what tells the two apart.
  EXPECT_TRUE(Localization::HasKey("TxtEmpty"));
  EXPECT_EQ(Localization::Text("Missing"), "");
  // Neither the empty cells nor the unknown escape in the German column count as errors.
  EXPECT_FALSE(Log::Contains("test.tsv", LogLevel::Error));
}

TEST_F(LocalizationTest, LanguagesMatchIgnoringLetterCase) {
  ASSERT_TRUE(Localization::LoadText(kTable, "test.tsv"));
  EXPECT_EQ(Localization::FindLanguage("fRENCH"), "French");
  // The whole name must match: a name one letter short finds nothing, and an empty string reports
  // that.
  EXPECT_EQ(Localization::FindLanguage("Frenc"), "");
  EXPECT_EQ(Localization::FindLanguage("Klingon"), "");

  EXPECT_TRUE(Localization::SetLanguage("fRENCH"));
  EXPECT_EQ(Localization::CurrentLanguage(), "French");
  EXPECT_EQ(Localization::Text("BtnPlay"), "Jouer");
  EXPECT_EQ(Localization::Text("TxtTwoLines"), "Un\nDeux");

  // A refused name leaves the current language as it was. The list covers an unknown name, an
  // empty one, a trailing space, which is not trimmed, and a mere prefix.
  for (const char* unknown : {"Klingon", "", "French ", "Fr"}) {
    SCOPED_TRACE(unknown);
    EXPECT_FALSE(Localization::SetLanguage(unknown));
    EXPECT_EQ(Localization::CurrentLanguage(), "French");
  }
}

// The fallback is decided cell by cell: German stays current and supplies BtnPlay, while its empty
// TxtBestNum cell yields the English text. TxtEmpty has no English text either, so the result is
// empty.
TEST_F(LocalizationTest, EmptyCellFallsBackToEnglish) {
  ASSERT_TRUE(Localization::LoadText(kTable, "test.tsv"));
  ASSERT_TRUE(Localization::SetLanguage("german"));
  EXPECT_EQ(Localization::Text("BtnPlay"), "Spielen");
  EXPECT_EQ(Localization::Text("TxtBestNum"), "Best {0}");
  EXPECT_EQ(Localization::Text("TxtTwoLines"), "Eins\\x");  // an unknown escape stays as written
  EXPECT_EQ(Localization::Text("TxtEmpty"), "");
}

TEST_F(LocalizationTest, FormatFillsPlaceholders) {
  ASSERT_TRUE(Localization::LoadText(kTable, "test.tsv"));
  // Format() looks the pattern up as Text() does and then fills it, so a missing key or an empty
  // row gives an empty string whatever the arguments are.
  EXPECT_EQ(Localization::Format("TxtBestNum", {"1200"}), "Best 1200");
  ASSERT_TRUE(Localization::SetLanguage("French"));
  EXPECT_EQ(Localization::Format("TxtBestNum", {"1200"}), "Meilleur 1200");
  EXPECT_EQ(Localization::Format("Missing", {"1"}), "");
  EXPECT_EQ(Localization::Format("TxtEmpty", {"1"}), "");

  struct Case {
    const char* pattern;
    std::vector<std::string> args;
    const char* expected;
  };
  // Anything that is not a valid index of a given argument stays as written, including lone
  // braces, negative numbers and a number too large for an integer. Doubled braces give one
  // literal brace: {{{0}}} reads as {{, {0}, }} and becomes {a}. Leading zeros are accepted, so
  // {00} is argument 0.
  const std::vector<Case> cases = {
      {"{1} before {0}", {"a", "b"}, "b before a"},
      {"{0}{0}", {"x"}, "xx"},
      {"{2} and {0}", {"a"}, "{2} and a"},
      {"{0}", {}, "{0}"},
      {"{{0}} is {0}", {"a"}, "{0} is a"},
      {"{{{0}}}", {"a"}, "{a}"},
      {"{", {"a"}, "{"},
      {"}", {"a"}, "}"},
      {"{x} {} {-1} {0", {"a"}, "{x} {} {-1} {0"},
      {"{00}", {"a"}, "a"},
      {"{99999999999999999999}", {"a"}, "{99999999999999999999}"},
      {"{0}{1}", {"{1}", "b"}, "{1}b"},  // arguments are not expanded again
      {"no placeholders", {"a"}, "no placeholders"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(Localization::FormatPattern(c.pattern, c.args), c.expected);
  }
}

TEST_F(LocalizationTest, MalformedLinesAreSkippedWithFileAndLineLogged) {
  const std::string text =
      "key\tEnglish\tFrench\n"
      "Good\tgood\tbon\n"
      "TooFew\tonly one\n"
      "\tno key\tpas de clé\n"
      "Good\tagain\tencore\n"
      "TooMany\ta\tb\tc\n"
      "BadUtf8\t\xC3\x28\tx\n"
      "\n"
      "Last\tlast\tdernier";
  // Bad rows do not fail the load; only the log tells that something was skipped.
  ASSERT_TRUE(Localization::LoadText(text, "broken.tsv"));
  // The first definition of a repeated key wins; the later row is dropped, not merged.
  EXPECT_EQ(Localization::Text("Good"), "good");
  EXPECT_EQ(Localization::Text("Last"), "last");
  for (const char* key : {"TooFew", "TooMany", "BadUtf8"}) EXPECT_FALSE(Localization::HasKey(key)) << key;
  for (const char* where :
       {"broken.tsv:3:", "broken.tsv:4:", "broken.tsv:5:", "broken.tsv:6:", "broken.tsv:7:"})
    EXPECT_TRUE(Log::Contains(where, LogLevel::Error)) << where;
  EXPECT_TRUE(Log::Contains("already defined on line 2", LogLevel::Error));
  EXPECT_FALSE(Log::Contains("broken.tsv:8:", LogLevel::Error));  // a blank line is not an error
  EXPECT_FALSE(Log::Contains("broken.tsv:2:", LogLevel::Error));
}

TEST_F(LocalizationTest, BadHeaderKeepsThePreviousTable) {
  ASSERT_TRUE(Localization::LoadText(kTable, "test.tsv"));
  // The headers fail in turn for being empty, for not starting with the key column, for naming no
  // language, for an empty language name, and for two names that differ only in letter case, which
  // a lookup ignoring case could not tell apart.
  for (const char* header :
       {"", "English\tFrench\nBtnPlay\tx\ty\n", "key\n", "key\tEnglish\t\n", "key\tEnglish\tenglish\n"}) {
    SCOPED_TRACE(header);
    // Every header is loaded under the same file name, so without this an error from the previous
    // round would satisfy the check below.
    Log::Clear();
    EXPECT_FALSE(Localization::LoadText(header, "bad.tsv"));
    EXPECT_TRUE(Log::Contains("bad.tsv:1:", LogLevel::Error));
    EXPECT_EQ(Localization::Text("BtnPlay"), "Play");
  }
  EXPECT_FALSE(Localization::LoadFile("/nonexistent/dir/texts.tsv"));
  EXPECT_TRUE(Log::Contains("/nonexistent/dir/texts.tsv", LogLevel::Error));
}

TEST_F(LocalizationTest, AcceptsByteOrderMarkAndWindowsLineEnds) {
  // A byte order mark left in place would make the first header cell differ from "key" and the
  // load fail. A carriage return left in place would end up in the last language name and in the
  // last text of the row.
  ASSERT_TRUE(
      Localization::LoadText("\xEF\xBB\xBFkey\tEnglish\tFrench\r\nBtnOk\tOK\tD'accord\r\n", "crlf.tsv"));
  EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"English", "French"}));
  ASSERT_TRUE(Localization::SetLanguage("French"));
  EXPECT_EQ(Localization::Text("BtnOk"), "D'accord");
}

TEST_F(LocalizationTest, OnLanguageChangedIsRaisedOnChangesOnly) {
  ASSERT_TRUE(Localization::LoadText(kTable, "test.tsv"));
  std::vector<std::string> seen;
  // The callback records the current language at the moment it runs, so the test also proves that
  // the new language is already in effect when the event is raised.
  const SubscriptionId id =
      Localization::OnLanguageChanged.Subscribe([&] { seen.push_back(Localization::CurrentLanguage()); });
  EXPECT_TRUE(Localization::SetLanguage("French"));
  EXPECT_TRUE(Localization::SetLanguage("FRENCH"));  // already current: no event
  EXPECT_FALSE(Localization::SetLanguage("Klingon"));
  EXPECT_TRUE(Localization::SetLanguage("English"));
  EXPECT_EQ(seen, (std::vector<std::string>{"French", "English"}));

  // A reload replaces the texts, so shown texts must refresh too.
  ASSERT_TRUE(Localization::SetLanguage("German"));
  ASSERT_TRUE(Localization::LoadText("key\tEnglish\tgerman\nBtnPlay\tPlay\tLos\n", "reload.tsv"));
  // SetLanguage() added "German" and the reload added "german": the current language is found
  // again ignoring case, takes the spelling of the new header, and the event is raised once.
  EXPECT_EQ(seen, (std::vector<std::string>{"French", "English", "German", "german"}));
  EXPECT_EQ(Localization::Text("BtnPlay"), "Los");
  Localization::OnLanguageChanged.Unsubscribe(id);
}

TEST_F(LocalizationTest, ReloadWithoutTheCurrentLanguageFallsBackToEnglish) {
  ASSERT_TRUE(Localization::LoadText(kTable, "test.tsv"));
  ASSERT_TRUE(Localization::SetLanguage("French"));
  // This table has no French column, so the current language cannot be kept and English takes
  // over.
  ASSERT_TRUE(Localization::LoadText("key\tEnglish\tGerman\nBtnPlay\tPlay\tSpielen\n", "other.tsv"));
  EXPECT_EQ(Localization::CurrentLanguage(), "English");
  EXPECT_EQ(Localization::Text("BtnPlay"), "Play");
}

TEST_F(LocalizationTest, KnownLanguageNames) {
  const std::vector<std::string> expected = {
      "English",    "French",  "Spanish",    "Italian",    "German",  "Korean",   "Chinese",
      "Japanese",   "Russian", "Portuguese", "Polish",     "Bengali", "Bosnian",  "Catalan",
      "Czech",      "Welsh",   "Danish",     "Finnish",    "Hindi",   "Croatian", "Hungarian",
      "Indonesian", "Dutch",   "Slovak",     "Albanian",   "Serbian", "Swedish",  "Swahili",
      "Tamil",      "Thai",    "Turkish",    "Vietnamese", "Arabic",  "ChineseTW"};
  // Compared as a vector, so the order counts as well as the names.
  EXPECT_EQ(Localization::KnownLanguageNames(), expected);
}

// The table the game ships: every key present, every cell filled, placeholders kept.
TEST_F(LocalizationTest, ShippedTableIsComplete) {
  const std::string path = std::string(TESSERA_SOURCE_DIR) + "/assets/localization.tsv";
  ASSERT_TRUE(Localization::LoadFile(path));
  // A load succeeds even when it skips malformed rows, so the log has to be checked too.
  EXPECT_FALSE(Log::Contains(path, LogLevel::Error));
  // Every language the game knows has its column.
  const std::vector<std::string> languages = {
      "English",    "French",  "Spanish",  "Italian", "German",    "Portuguese", "Polish",  "Russian", "Czech",
      "Dutch",      "Swedish", "Turkish",  "Korean",  "Chinese",   "Japanese",   "Bengali", "Bosnian", "Catalan",
      "Welsh",      "Danish",  "Finnish",  "Hindi",   "Croatian",  "Hungarian",  "Indonesian", "Slovak", "Albanian",
      "Serbian",    "Swahili", "Tamil",    "Thai",    "Vietnamese", "Arabic",    "ChineseTW"};
  EXPECT_EQ(Localization::Languages(), languages);
  // Compared as sets because the columns stand in a different order from the known names: the
  // sixth is Portuguese in the table and Korean in the list. Taking begin and end from separate
  // calls requires KnownLanguageNames() to return a reference to one and the same container.
  EXPECT_EQ(std::set<std::string>(languages.begin(), languages.end()),
            std::set<std::string>(Localization::KnownLanguageNames().begin(), Localization::KnownLanguageNames().end()));
  for (const std::string& language : languages)
    EXPECT_NE(std::find(Localization::KnownLanguageNames().begin(), Localization::KnownLanguageNames().end(),
                        language),
              Localization::KnownLanguageNames().end())
        << language;

  // This list must match the asset in both directions: a row added to the table or removed from it
  // needs the same change here, or the set comparison near the end fails.
  std::vector<std::string> keys = {"NoticeTitle",
                                   "Notice01",
                                   "Notice02",
                                   "Notice03",
                                   "Notice04",
                                   "ShareMsg",
                                   "TxtBestNum",
                                   "TipsTimeOut",
                                   "TipsBombOver",
                                   "TipsNoPlace",
                                   "AppName",
                                   "AdLabel",
                                   "AdClose",
                                   "AdCloseIn",
                                   "AdSkip",
                                   "AdRewardIn",
                                   "AdRewardEarned",
                                   "PageEnded", "PagePlayAgain", "PageNotStarted", "PageNeedsScript", "PageLanguageTag",
                                   "TxtSettings",
                                   "BtnFacebook", "BtnTwitter",
                                   "BtnMore",
                                   "BtnShare",
                                   "TxtMusic",
                                   "TxtSound",
                                   "TxtThemes",
                                   "BtnRestart",
                                   "BtnHome",
                                   "Mode01",
                                   "Mode02",
                                   "Mode03",
                                   "Mode04",
                                   "Mode05",
                                   "BtnOk",
                                   "TxtBomb",
                                   "TxtBombIntro",
                                   "TxtWelcome",
                                   "BtnStartTutorials",
                                   "TxtIntro02",
                                   "TxtIntro03",
                                   "BtnPlay",
                                   "BtnRetry",
                                   "TxtWarning",
                                   "TxtQuitGame",
                                   "TxtGameWillBeOver",
                                   "TxtPlusModeTitle",
                                   "TxtPlusModeIntro",
                                   "TxtRate",
                                   "TxtRateDetail",
                                   "BtnNextTime",
                                   "TxtTimeMode",
                                   "TxtTimeModeIntro1",
                                   "TxtTimeModeIntro2",
                                   "TxtTimeModeIntro3",
                                   "TxtHelp01",
                                   "TxtHelp02",
                                   "TxtHelp03",
                                   "TxtHelp04",
                                   "TxtHelp05",
                                   "TxtGameOver",
                                   "BtnSkip",
                                   "BtnClose",
                                   "BtnLater",
                                   "TxtDelete",
                                   "TxtClear",
                                   "TxtTryThis",
                                   "TxtOpenLink",
                                   "BtnDownload",
                                   "TxtMoregame",
                                   "TxtStoreNotKept",
                                   "TxtDarkTheme",
                                   "BtnRate",
                                   "BtnLeaderboard",
                                   "BtnAbout",
                                   "BtnAchievements",
                                   "TxtVersion",
                                   "TxtLicence",
                                   "TxtFontsCredit",
                                   "BtnInvite",
                                   "TxtPictureSaved",
                                   "TxtInviteCopied"};
  for (const std::string& key : keys) EXPECT_TRUE(Localization::HasKey(key)) << key;

  // Read the cells themselves, since Text() would hide an empty one behind English.
  std::ifstream in(path, std::ios::binary);
  std::string line;
  std::getline(in, line);
  int lineNumber = 1;
  std::set<std::string> fileKeys;
  while (std::getline(in, line)) {
    ++lineNumber;
    std::vector<std::string> cells;
    std::stringstream split(line);
    // Splitting this way yields no cell after a final tab, so an empty last column shows up as one
    // cell too few in the check below.
    for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
    // One key plus one cell per language, 35 in all for 34 languages. It must be an ASSERT, since
    // the loop below uses the cell index to reach into the language list.
    ASSERT_EQ(cells.size(), languages.size() + 1) << "line " << lineNumber;
    fileKeys.insert(cells[0]);
    for (std::size_t i = 1; i < cells.size(); ++i) {
      // Cell 0 is the key, so cell i belongs to language i - 1.
      SCOPED_TRACE(cells[0] + " in " + languages[i - 1]);
      EXPECT_FALSE(cells[i].empty());
      // Shipped texts carry no exclamation mark in any of three forms; the other two are searched
      // for as their UTF-8 bytes.
      EXPECT_EQ(cells[i].find('!'), std::string::npos);
      EXPECT_EQ(cells[i].find("\xC2\xA1"), std::string::npos);  // inverted exclamation mark
      EXPECT_EQ(cells[i].find("\xEF\xBC\x81"), std::string::npos);  // full-width exclamation mark
      // A text with a placeholder in English has it in every language, and no other.
      EXPECT_EQ(cells[i].find("{0}") != std::string::npos, cells[1].find("{0}") != std::string::npos);
      // The shipped texts use a single argument, so {0} is the only index allowed.
      EXPECT_EQ(cells[i].find("{1}"), std::string::npos);
    }
  }
  // Catches rows in the file that the key list does not name, which the HasKey() loop cannot see.
  EXPECT_EQ(fileKeys, std::set<std::string>(keys.begin(), keys.end()));
  // Expects English to be current, as this test loads the table without choosing a language.
  EXPECT_EQ(Localization::Format("TxtBestNum", {"250"}), "Best 250");
}

}  // namespace
}  // namespace Engine
