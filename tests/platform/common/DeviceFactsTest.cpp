#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/data/MemoryPrefsBackend.h"
#include "engine/data/Prefs.h"
#include "platform/common/DeviceFacts.h"

namespace {

// A browser names its languages in BCP 47: a script may stand between language and country.
TEST(DeviceFacts, BrowserLanguageTagsNameTheGamesLanguages) {
  const std::pair<const char*, const char*> tags[] = {
      {"fr-FR", "French"},         {"pt-BR", "Portuguese"},      {"zh-TW", "ChineseTW"}, {"zh-Hant-TW", "ChineseTW"},
      {"zh-Hans-CN", "Chinese"},   {"zh", "Chinese"},            {"EN-us", "English"},   {"el-GR", ""},
      {"de_AT.UTF-8@euro", "German"}, {"-FR", ""},               {"", ""},
  };
  for (const auto& [tag, name] : tags) EXPECT_EQ(Platform::LocaleName(tag), name) << tag;
}

// The devices' one check before the system's opener: the game's web addresses (any letter case
// of the scheme, as the game's own check takes them) and mail addresses, and nothing else.
TEST(DeviceFacts, OnlyWebAndMailAddressesAreOpened) {
  const struct {
    const char* url;
    bool opened;
  } cases[] = {
      {"https://play.example.org/store/apps/details?id=a&utm_source=tessera", true},
      {"HTTPS://Apps.Example.org:8443/x#top", true},
      {"http://apps.example.org/", true},
      {"mailto:someone@example.org", true},
      {"mailto:", false},
      {"mailto:a@example.org\"><script>", false},
      {"javascript:alert(1)", false},
      {"data:text/html,hi", false},
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"https://user@evil.example.org/", false},
      {"https://apps.example.org/\"; rm -rf ~", false},
      {"https://apps.example.org/a'b", false},
      {"https://apps.example.org/a b", false},
      {"", false},
  };
  Engine::Log::SetEcho(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    Engine::Log::Clear();
    EXPECT_EQ(Platform::MayOpenAddress(c.url), c.opened);
    EXPECT_EQ(Engine::Log::Contains("not opening", Engine::LogLevel::Error), !c.opened);
  }
  // A refused address shows in one log line, whatever it holds.
  Engine::Log::Clear();
  EXPECT_FALSE(Platform::MayOpenAddress("https://a.example.org/\nforged line"));
  EXPECT_TRUE(Engine::Log::Contains("https://a.example.org/?forged line", Engine::LogLevel::Error));
}

TEST(DeviceFacts, TheStoredDeviceIdIsMadeOnceAndAMalformedOneReplaced) {
  Engine::Prefs::Use(std::make_unique<Engine::MemoryPrefsBackend>(std::make_shared<Engine::PrefEntries>()));
  const std::string first = Platform::StoredDeviceId();
  EXPECT_TRUE(Platform::IsValidDeviceId(first)) << first;
  EXPECT_EQ(Platform::StoredDeviceId(), first);
  EXPECT_FALSE(Engine::Prefs::HasPendingChanges()) << "written at once";

  Engine::Prefs::SetString(Platform::kDeviceIdKey, "'; DROP TABLE prefs; --");
  const std::string second = Platform::StoredDeviceId();
  EXPECT_TRUE(Platform::IsValidDeviceId(second));
  EXPECT_NE(second, first);
  Engine::Prefs::Close();
}

}  // namespace
