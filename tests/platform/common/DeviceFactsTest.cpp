#include <gtest/gtest.h>

#include <memory>
#include <utility>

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
