// The maker's app list as read from its file, its words in other languages, the web addresses the
// game agrees to open, and the icons drawn from their text.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/data/Localization.h"
#include "game/content/AssetPath.h"
#include "game/services/AppIcon.h"
#include "game/services/AppParseManager.h"
#include "game/services/WebLink.h"

namespace {

using Zorvik::Plus::AppIcon;
using Zorvik::Plus::AppParseManager;

// Expected at the end of every app's store address. The second address is kept as the file has it.
const std::string kSuffix = "&utm_source=tessera";

TEST(AppList, AHeaderAndThreeAppsReadTheSameWithLfOrCrLf) {
  // Covers the line shapes the reader must accept: seven fields, five fields, a blank line in the
  // middle and a last line without a line break.
  const std::string lf =
      "id\tname\ticon\tstore\tsecond\n"
      "a\tAlpha\tsquare #112233\thttps://s.example.org/?id=a\thttps://x.example.org/a\tPitch A\textra\n"
      "b\tBeta\thex #445566 1010101\thttps://s.example.org/?id=b\thttps://x.example.org/b\n"
      "\n"
      "c\tGamma\tsquare #778899\thttps://s.example.org/?id=c\thttps://x.example.org/c";
  std::string crlf;
  // Builds the second text from the first by putting a carriage return before each line feed, so
  // both hold the same fields and must give the same list.
  for (const char ch : lf) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  for (const std::string& text : {lf, crlf}) {
    const AppParseManager list(text);
    // The header and the blank line are not apps, which leaves a, b and c.
    ASSERT_EQ(list.GetAppList().size(), 3u);
    const auto& a = list.GetAppList()[0];
    EXPECT_EQ(a.id, "a");
    EXPECT_EQ(a.name, "Alpha");
    EXPECT_EQ(a.icon, "square #112233");
    EXPECT_EQ(a.aaddres, "https://s.example.org/?id=a" + kSuffix);
    EXPECT_EQ(a.iaddres, "https://x.example.org/a");
    EXPECT_EQ(a.pitch, "Pitch A");  // a seventh field is ignored
    // This line ends after its fifth field, so the missing pitch reads as empty.
    EXPECT_EQ(list.GetAppList()[1].pitch, "");
    EXPECT_EQ(list.GetAppList()[2].id, "c");
  }
}

TEST(AppList, ShortLinesAreFilledWithEmptyFieldsAndNoTextGivesNoApps) {
  // A three-field line, and a line whose store address is empty: both apps, whose address is the
  // campaign suffix alone (and so is never opened, see below).
  const AppParseManager list(std::string("header\nshort\tShort\tsquare #102030\nempty\tEmpty\tbad icon\t\t\n"));
  ASSERT_EQ(list.GetAppList().size(), 2u);
  for (const auto& app : list.GetAppList()) {
    EXPECT_EQ(app.aaddres, kSuffix);
    EXPECT_TRUE(app.IsValid());
    EXPECT_EQ(app.iaddres, "");
    // The suffix alone has neither scheme nor host, so the address check turns it down although
    // the app itself counts as valid.
    EXPECT_FALSE(Zorvik::Plus::IsWebAddress(app.aaddres));
  }
  EXPECT_EQ(list.GetAppList()[0].icon, "square #102030");
  // A file that could not be read, a header without apps and an empty text all end in an empty
  // list.
  EXPECT_TRUE(AppParseManager(std::nullopt).GetAppList().empty());
  EXPECT_TRUE(AppParseManager(std::string("only a header")).GetAppList().empty());
  EXPECT_TRUE(AppParseManager(std::string()).GetAppList().empty());
}

const std::string kTwoApps =
    "id\tname\ticon\tstore\tsecond\tpitch\n"
    "a\tAlpha\tsquare #112233\thttps://s.example.org/?id=a\t\tSlide the tiles\n"
    "b\tBeta\tsquare #445566\thttps://s.example.org/?id=b\t\tStack the crates\n";

TEST(AppList, WordsGiveEachLanguageItsPitchAndNameAndALanguageWithoutALineFallsBackToEnglishWithALogLine) {
  AppParseManager list(kTwoApps);
  // The table mixes what a hand-kept file may hold: a comment above the header, a blank line, one
  // line ending in a carriage return, an empty name and a language in lower case. All of it has to
  // be accepted.
  ASSERT_TRUE(list.AddWords("# a comment\n"
                            "id\tlanguage\tname\tpitch\n"
                            "a\tFrench\t\tGlissez les tuiles\r\n"
                            "a\tjapanese\tアルファ\tタイルを滑らせよう\n"
                            "\n"
                            "b\tFrench\tBêta\tEmpilez les caisses\n",
                            "words.tsv"));
  const auto& a = list.GetAppList()[0];
  const auto& b = list.GetAppList()[1];
  const struct {
    const Zorvik::Plus::AppInfo* app;
    const char* language;
    const char* name;
    const char* pitch;
    bool logged;  // the fallback to English is logged
  } cases[] = {
      {&a, "French", "Alpha", "Glissez les tuiles", false},  // an empty name keeps the app's own
      {&a, "Japanese", "アルファ", "タイルを滑らせよう", false},  // the game's spelling of the language
      {&b, "French", "Bêta", "Empilez les caisses", false},
      {&a, "English", "Alpha", "Slide the tiles", false},
      {&b, "Japanese", "Beta", "Stack the crates", true},
      {&a, "German", "Alpha", "Slide the tiles", true},
  };
  for (const auto& c : cases) {
    // Cleared for each row, so a fallback line logged by an earlier row cannot satisfy this one.
    Engine::Log::Clear();
    const Zorvik::Plus::AppWords words = c.app->In(c.language);
    EXPECT_EQ(words.name, c.name) << c.app->id << " " << c.language;
    EXPECT_EQ(words.pitch, c.pitch) << c.app->id << " " << c.language;
    // The expected text is put together from the row: for the app b in Japanese it is "no Japanese
    // words for b".
    EXPECT_EQ(Engine::Log::Contains("no " + std::string(c.language) + " words for " + c.app->id), c.logged)
        << c.app->id << " " << c.language;
  }
  EXPECT_FALSE(Engine::Log::Contains("app list", Engine::LogLevel::Error));
}

TEST(AppList, ABadLineOfTheWordsIsSkippedWithItsLineAndABadHeaderKeepsTheAppsInEnglish) {
  // Three fields, or an empty fourth, count as a missing pitch, while two or five are reported as
  // a wrong number of fields. In the two rows with a raw byte the hex escape ends at the letter s,
  // which is no hex digit. A letter from a to f there would become part of the escape.
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"a\tFrench\tAlpha", "no pitch"},
      {"a\tFrench\tAlpha\t", "no pitch"},
      {"a\tFrench", "2 fields, not 4"},
      {"a\tFrench\tAlpha\tGlissez\tencore", "5 fields, not 4"},
      {"z\tFrench\t\tGlissez", "no app z in the list"},
      {"a\tKlingon\t\tGlissez", "\"Klingon\" is no language of the game"},
      {"a\tEnglish\t\tSlide", "\"English\" is the list's own language"},
      {"a\tFrench\t\tGlis\xC3sez", "not valid UTF-8"},
      {"a\tFrench\t\tGlis\x01sez", "a control character"},
      {"b\tGerman\t\tStaple die Kisten", "b in German again"},  // the table's line 3 says it first
  };
  for (const auto& c : cases) {
    AppParseManager list(kTwoApps);
    Engine::Log::Clear();
    const std::string table = std::string("id\tlanguage\tname\tpitch\nb\tGerman\t\tStapel\n") + c.line + "\n" +
                              "b\tSpanish\t\tApila las cajas\n";
    // A bad line does not fail the whole table. AddWords returns false only for the header errors
    // further down.
    ASSERT_TRUE(list.AddWords(table, "words.tsv")) << c.line;
    EXPECT_TRUE(Engine::Log::Contains("words.tsv:3: ", Engine::LogLevel::Error)) << c.line;
    EXPECT_TRUE(Engine::Log::Contains(c.error, Engine::LogLevel::Error)) << c.line;
    EXPECT_TRUE(list.GetAppList()[0].words.empty()) << c.line;
    // The lines around it are read.
    EXPECT_EQ(list.GetAppList()[1].In("German").pitch, "Stapel") << c.line;
    EXPECT_EQ(list.GetAppList()[1].In("Spanish").pitch, "Apila las cajas") << c.line;
  }
  // An empty table, one with only a comment, one with a misspelt column and one without a header.
  // In the last two a French line is present, yet it must not be taken over.
  for (const char* table : {"", "# only a comment\n", "id\tlang\tname\tpitch\na\tFrench\t\tGlissez\n",
                            "a\tFrench\t\tGlissez\n"}) {
    AppParseManager list(kTwoApps);
    Engine::Log::Clear();
    EXPECT_FALSE(list.AddWords(table, "words.tsv")) << table;
    EXPECT_TRUE(Engine::Log::Contains("the header is not id, language, name, pitch", Engine::LogLevel::Error));
    EXPECT_TRUE(list.GetAppList()[0].words.empty()) << table;
    EXPECT_EQ(list.GetAppList()[0].In("French").pitch, "Slide the tiles");
  }
}

// The shipped words: a line for every app of the list in every language of the game's table, with
// nothing skipped, so no language falls back to English.
TEST(AppList, TheShippedWordsGiveEveryAppALineInEveryLanguageOfTheGame) {
  std::string list, words;
  const std::string dir = std::string(TESSERA_SOURCE_DIR) + "/assets/";
  ASSERT_TRUE(Zorvik::Plenthor::Content::ReadTextFile(dir + "house_apps.tsv", list));
  ASSERT_TRUE(Zorvik::Plenthor::Content::ReadTextFile(dir + AppParseManager::kWordsFile, words));
  ASSERT_TRUE(Engine::Localization::LoadFile(dir + "localization.tsv"));
  AppParseManager apps(list);
  ASSERT_FALSE(apps.GetAppList().empty());
  // Loading the localization table may log as well, so the log is cleared to leave only what
  // AddWords writes.
  Engine::Log::Clear();
  ASSERT_TRUE(apps.AddWords(words, AppParseManager::kWordsFile));
  EXPECT_FALSE(Engine::Log::Contains("app list", Engine::LogLevel::Error));
  for (const auto& app : apps.GetAppList())
    for (const std::string& language : Engine::Localization::Languages()) {
      // English words stand in the app list itself and a line for them is refused as an error, so
      // no entry is expected here.
      if (language == "English") continue;
      EXPECT_TRUE(app.words.count(language)) << app.id << " has no " << language << " line";
    }
}

TEST(AppList, OnlyAbsoluteHttpAndHttpsAddressesAreWebAddresses) {
  // The scheme may be in capitals and a numeric port is allowed. Refused are other schemes, an
  // empty host, a user name before the host, blanks or quotes, a port that is no number and a host
  // that begins with a hyphen.
  const struct {
    const char* address;
    bool web;
  } cases[] = {
      {"https://play.example.org/store/apps/details?id=a&utm_source=tessera", true},
      {"http://apps.example.org/", true},
      {"HTTPS://Apps.Example.org:8443/x#top", true},
      {"&utm_source=tessera", false},
      {"play.example.org/store", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.org", false},
      {"https://", false},
      {"https:///path", false},
      {"https://user@evil.example.org/", false},
      {"https://apps.example.org/a b", false},
      {"https://apps.example.org/\"; rm -rf ~", false},
      {"https://apps.example.org:port/", false},
      {"https://-apps.example.org/", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Zorvik::Plus::IsWebAddress(c.address), c.web) << c.address;
}

TEST(AppList, IconTextsReadAsShapeColourAndPattern) {
  // Without a pattern the shape supplies its own, nine digits for a square and seven for a
  // hexagon. A given pattern must have exactly that length and only the digits 0 and 1, the colour
  // needs six hex digits, and a further word makes the whole text unreadable.
  const struct {
    const char* icon;
    bool reads;
    const char* pattern;
  } cases[] = {
      {"square #17B890", true, "010111010"},
      {"hex #3A86FF", true, "1111111"},
      {"square #17B890 100100111", true, "100100111"},
      {"hex #3A86FF 1010101", true, "1010101"},
      {"", false, ""},
      {"circle #17B890", false, ""},
      {"square 17B890", false, ""},
      {"square #17B8", false, ""},
      {"hex #3A86FF 101", false, ""},
      {"square #17B890 10010011x", false, ""},
      {"square #17B890 100100111 more", false, ""},
  };
  for (const auto& c : cases) {
    const auto design = AppIcon::Read(c.icon);
    EXPECT_EQ(design.has_value(), c.reads) << c.icon;
    // The pattern is compared only when the text was read, so the empty pattern in the refused
    // rows is never looked at.
    if (design) {
      EXPECT_EQ(design->pattern, c.pattern) << c.icon;
    }
  }
}

}  // namespace
