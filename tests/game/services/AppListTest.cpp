// The maker's app list as read from its file, the web addresses the game agrees to open, and the
// icons drawn from their text.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/services/AppIcon.h"
#include "game/services/AppParseManager.h"
#include "game/services/WebLink.h"

namespace {

using Zorvik::Plus::AppIcon;
using Zorvik::Plus::AppParseManager;

const std::string kSuffix = "&utm_source=tessera";

TEST(AppList, AHeaderAndThreeAppsReadTheSameWithLfOrCrLf) {
  const std::string lf =
      "id\tname\ticon\tstore\tsecond\n"
      "a\tAlpha\tsquare #112233\thttps://s.example.org/?id=a\thttps://x.example.org/a\tPitch A\textra\n"
      "b\tBeta\thex #445566 1010101\thttps://s.example.org/?id=b\thttps://x.example.org/b\n"
      "\n"
      "c\tGamma\tsquare #778899\thttps://s.example.org/?id=c\thttps://x.example.org/c";
  std::string crlf;
  for (const char ch : lf) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  for (const std::string& text : {lf, crlf}) {
    const AppParseManager list(text);
    ASSERT_EQ(list.GetAppList().size(), 3u);
    const auto& a = list.GetAppList()[0];
    EXPECT_EQ(a.id, "a");
    EXPECT_EQ(a.name, "Alpha");
    EXPECT_EQ(a.icon, "square #112233");
    EXPECT_EQ(a.aaddres, "https://s.example.org/?id=a" + kSuffix);
    EXPECT_EQ(a.iaddres, "https://x.example.org/a");
    EXPECT_EQ(a.pitch, "Pitch A");  // a seventh field is ignored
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
    EXPECT_FALSE(Zorvik::Plus::IsWebAddress(app.aaddres));
  }
  EXPECT_EQ(list.GetAppList()[0].icon, "square #102030");
  EXPECT_TRUE(AppParseManager(std::nullopt).GetAppList().empty());
  EXPECT_TRUE(AppParseManager(std::string("only a header")).GetAppList().empty());
  EXPECT_TRUE(AppParseManager(std::string()).GetAppList().empty());
}

TEST(AppList, OnlyAbsoluteHttpAndHttpsAddressesAreWebAddresses) {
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
    if (design) {
      EXPECT_EQ(design->pattern, c.pattern) << c.icon;
    }
  }
}

}  // namespace
