// The maker's app list as the game reads it (assets/house_apps.tsv): the input is the whole text.
//
// Promises: nothing crashes; every app read has its store address with the campaign suffix;
// an address taken as a web address starts with http:// or https:// and holds no blank or
// control character; an icon that reads has a pattern of its shape's size.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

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
  const Zorvik::Plus::AppParseManager list(Tessera::Fuzz::Text(data, size));
  const std::string suffix = std::string("&utm_source=") + Zorvik::Plus::AppParseManager::kCampaignTag;
  for (const Zorvik::Plus::AppInfo& app : list.GetAppList()) {
    Tessera::Fuzz::Check(app.IsValid() && EndsWith(app.aaddres, suffix), "every app's address carries the campaign tag");
    for (const std::string* field : {&app.id, &app.name, &app.icon, &app.aaddres, &app.iaddres, &app.pitch})
      Tessera::Fuzz::Check(field->find_first_of("\t\r\n") == std::string::npos, "fields hold no separator");
    CheckAddress(app.aaddres);
    CheckAddress(app.iaddres);
    if (const auto design = Zorvik::Plus::AppIcon::Read(app.icon))
      Tessera::Fuzz::Check(design->pattern.size() == (design->hex ? 7u : 9u), "an icon's pattern fits its shape");
  }
  Engine::Log::Clear();
  return 0;
}
