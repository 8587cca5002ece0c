// The maker's app list as the game reads it (assets/house_apps.tsv): the input is the whole text,
// read both as the list and as the words table for the apps of that list (house_apps_words.tsv).
//
// Promises: nothing crashes; every app read has its store address with the campaign suffix;
// an address taken as a web address starts with http:// or https:// and holds no blank or
// control character; an icon that reads has a pattern of its shape's size; every line of words
// taken is for a language of the game other than English, with a pitch, in valid UTF-8 without
// a control character.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/data/Localization.h"
#include "engine/data/TsvText.h"
#include "fuzz/FuzzCheck.h"
#include "game/services/AppIcon.h"
#include "game/services/AppParseManager.h"
#include "game/services/WebLink.h"

namespace {
bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

void CheckAddress(const std::string& address) {
  if (!Zorvik::Plus::IsWebAddress(address)) return;
  const std::size_t host = address.find("://");
  Tessera::Fuzz::Check(host != std::string::npos && host + 3 < address.size() &&
                           std::isalnum(static_cast<unsigned char>(address[host + 3])),
                       "a web address has a host");
  for (const char c : address)
    Tessera::Fuzz::Check(static_cast<unsigned char>(c) > ' ' && c != '\x7f', "a web address has no blank or control character");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Tessera::Fuzz::Quiet();
  const std::string text = Tessera::Fuzz::Text(data, size);
  Zorvik::Plus::AppParseManager list(text);
  list.AddWords(text, "fuzz");
  const std::string suffix = std::string("&utm_source=") + Zorvik::Plus::AppParseManager::kCampaignTag;
  for (const Zorvik::Plus::AppInfo& app : list.GetAppList()) {
    Tessera::Fuzz::Check(app.IsValid() && EndsWith(app.aaddres, suffix), "every app's address carries the campaign tag");
    for (const std::string* field : {&app.id, &app.name, &app.icon, &app.aaddres, &app.iaddres, &app.pitch})
      Tessera::Fuzz::Check(field->find_first_of("\t\r\n") == std::string::npos, "fields hold no separator");
    CheckAddress(app.aaddres);
    CheckAddress(app.iaddres);
    for (const auto& [language, words] : app.words) {
      const auto& known = Engine::Localization::KnownLanguageNames();
      Tessera::Fuzz::Check(language != "English" && std::find(known.begin(), known.end(), language) != known.end(),
                           "words are for a language of the game other than English");
      Tessera::Fuzz::Check(!words.pitch.empty(), "words have a pitch");
      for (const std::string* field : {&words.name, &words.pitch}) {
        Tessera::Fuzz::Check(Engine::IsValidUtf8(*field), "words are valid UTF-8");
        for (const char c : *field)
          Tessera::Fuzz::Check(static_cast<unsigned char>(c) >= ' ' && c != '\x7f', "words hold no control character");
      }
    }
    if (const auto design = Zorvik::Plus::AppIcon::Read(app.icon))
      Tessera::Fuzz::Check(design->pattern.size() == (design->hex ? 7u : 9u), "an icon's pattern fits its shape");
  }
  Engine::Log::Clear();
  return 0;
}
