/*
 * Turns language codes and locale strings into names from one fixed table, keeps a random id in
 * the preference store and decides which addresses may be opened. The language functions all rest
 * on one lookup that ignores ASCII case; a locale is first split into language and country, and
 * the pair then goes through the same naming as separate codes. The id is read from the store and
 * checked for form, and generated and written back only when that check fails.
 */
#include "platform/common/DeviceFacts.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>

#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "engine/services/WebAddress.h"

namespace Platform {
namespace {
struct LanguageCode {
  const char* code;
  const char* name;
};
// ISO 639-1 codes of the languages the game knows by name.
constexpr LanguageCode kLanguages[] = {
    {"en", "English"},   {"fr", "French"},     {"es", "Spanish"},  {"it", "Italian"},   {"de", "German"},
    {"ko", "Korean"},    {"zh", "Chinese"},    {"ja", "Japanese"}, {"ru", "Russian"},   {"pt", "Portuguese"},
    {"pl", "Polish"},    {"bn", "Bengali"},    {"bs", "Bosnian"},  {"ca", "Catalan"},   {"cs", "Czech"},
    {"cy", "Welsh"},     {"da", "Danish"},     {"fi", "Finnish"},  {"hi", "Hindi"},     {"hr", "Croatian"},
    {"hu", "Hungarian"}, {"id", "Indonesian"}, {"nl", "Dutch"},    {"sk", "Slovak"},    {"sq", "Albanian"},
    {"sr", "Serbian"},   {"sv", "Swedish"},    {"sw", "Swahili"},  {"ta", "Tamil"},     {"th", "Thai"},
    {"tr", "Turkish"},   {"vi", "Vietnamese"}, {"ar", "Arabic"},
};

bool EqualsIgnoringCase(const char* a, const char* b) {
  // Stops at the first difference or where the shorter string ends.
  for (; *a && *b; ++a, ++b) {
    char x = *a, y = *b;
    // Folds ASCII letters by hand, so the result does not depend on the C locale.
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  // Equal only if both strings ended together: "en" against "eng" leaves '\0' against 'g', which
  // is false.
  return *a == *b;
}

const char* Lookup(const char* language) {
  if (!language) return nullptr;
  for (const LanguageCode& l : kLanguages)
    if (EqualsIgnoringCase(language, l.code)) return l.name;
  return nullptr;
}

// Two 64-bit words of 16 hex digits each give the 32 lower-case digits that IsValidDeviceId asks
// for.
std::string NewDeviceId() {
  // Not a secret, only distinct per installation: the system's entropy, mixed with the clock.
  std::random_device rd;
  std::seed_seq seq{rd(), rd(), rd(), rd(),
                    static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()),
                    static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count())};
  std::mt19937_64 gen(seq);
  static const char* kHex = "0123456789abcdef";
  std::string id;
  for (int word = 0; word < 2; ++word) {
    std::uint64_t bits = gen();
    // Takes the lowest four bits first, so a word ending in 0x1f starts its text with "f1". The
    // order does not matter for an id, but the digit count does.
    for (int i = 0; i < 16; ++i, bits >>= 4) id += kHex[bits & 0xf];
  }
  return id;
}
}  // namespace

std::string LanguageName(const char* language, const char* country) {
  const char* name = Lookup(language);
  // An unknown code is indistinguishable from English in this result; a caller that must tell them
  // apart checks the code first, as LocaleName does.
  if (!name) return "English";
  // Traditional characters: Taiwan, Hong Kong, Macao.
  if (std::strcmp(name, "Chinese") == 0 && country &&
      (EqualsIgnoringCase(country, "TW") || EqualsIgnoringCase(country, "HK") || EqualsIgnoringCase(country, "MO")))
    return "ChineseTW";
  return name;
}

bool KnownLanguageCode(const char* language) { return Lookup(language) != nullptr; }

std::string LocaleName(const std::string& locale) {
  // The language before '_', '-', '.' or '@'; the country is the first later part of two
  // letters ("zh-Hant-TW": the script between is skipped).
  const std::size_t end = locale.find_first_of("_-.@");
  // For "fr_FR.UTF-8" `end` is 2 and the language "fr"; without a separator `end` is npos and the
  // whole string is the language.
  const std::string language = locale.substr(0, end);
  // Checked here because LanguageName would answer "English" for an unknown language, not the
  // empty string.
  if (!Lookup(language.c_str())) return std::string();
  std::string country;
  // `at` stands on the separator before the part being read. In "zh-Hant-TW" it goes from 2 to 7,
  // passing "Hant" and taking "TW". A '.' or '@' ends the search, so an encoding or modifier is
  // never taken for a country.
  for (std::size_t at = end; at != std::string::npos && (locale[at] == '_' || locale[at] == '-');) {
    const std::size_t next = locale.find_first_of("_-.@", at + 1);
    const std::string part = locale.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    if (part.size() == 2) {
      country = part;
      break;
    }
    at = next;
  }
  // With no country found an empty string is passed, which matches none of the special countries:
  // "zh" gives "Chinese".
  return LanguageName(language.c_str(), country.c_str());
}

bool IsValidDeviceId(const std::string& id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string StoredDeviceId() {
  const std::string stored = Engine::Prefs::GetString(kDeviceIdKey);
  // A well-formed id is returned without a write, so it stays the same from run to run.
  if (IsValidDeviceId(stored)) return stored;
  // An empty value is replaced silently; only a non-empty malformed one is worth a log line.
  if (!stored.empty()) Engine::Log::Error("the stored device id is malformed; making a new one");
  const std::string id = NewDeviceId();
  Engine::Prefs::SetString(kDeviceIdKey, id);
  Engine::Prefs::Flush();  // kept from the first run on, even if this run does not end in order
  return id;
}

// Only decides and logs; the opening itself is left to the caller.
bool MayOpenAddress(const std::string& url) {
  if (!Engine::IsOpenableAddress(url)) {
    Engine::Log::Error("not opening " + Engine::PrintableAddress(url) + ": only web and mail addresses are opened");
    return false;
  }
  Engine::Log::Info("opening " + url);
  return true;
}

}  // namespace Platform
