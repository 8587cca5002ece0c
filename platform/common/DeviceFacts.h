#pragma once
// What every real device says about itself the same way, whatever its system: the game's name
// of a language from its ISO 639-1 code (and country), the installation's id kept in the store,
// and which addresses it opens. The desktop and the browser page both answer through these.
#include <string>

namespace Platform {

// "fr" → "French", "zh" with "TW", "HK" or "MO" → "ChineseTW"; "English" for a code the game
// does not know (or null).
std::string LanguageName(const char* language, const char* country);
// Whether the game knows the language of that code.
bool KnownLanguageCode(const char* language);
// The game's name of a locale: POSIX ("fr_FR.UTF-8", "de_AT@euro") or a browser's BCP 47 tag
// ("pt-BR", "zh-Hant-TW"); empty for a language the game does not know.
std::string LocaleName(const std::string& locale);

// The store key of the installation's id, and its form: 32 lower-case hex digits.
constexpr const char* kDeviceIdKey = "deviceId";
bool IsValidDeviceId(const std::string& id);
// The id kept in the store, made (and written at once) on the first run or when the stored one is
// malformed. The store must be open.
std::string StoredDeviceId();

// Whether a device passes `url` on to the system's opener: only a web or mail address
// (Engine::IsOpenableAddress). Either way a line says so in the log.
bool MayOpenAddress(const std::string& url);

}  // namespace Platform
