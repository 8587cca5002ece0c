#include "game/services/WebLink.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/services/DeviceServices.h"

namespace Zorvik::Plus {

namespace {
bool StartsWithNoCase(const std::string& s, const char* prefix) {
  std::size_t i = 0;
  for (; prefix[i]; ++i)
    if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}
// The address as a log line may show it: control characters as '?'.
std::string Printable(std::string s) {
  for (char& c : s)
    if (static_cast<unsigned char>(c) < ' ' || c == '\x7f') c = '?';
  return s;
}
}  // namespace

bool IsWebAddress(const std::string& address) {
  std::size_t at;
  if (StartsWithNoCase(address, "https://"))
    at = 8;
  else if (StartsWithNoCase(address, "http://"))
    at = 7;
  else
    return false;
  // Nothing a shell, a command line or the opener could read as more than one address.
  for (const char c : address) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= ' ' || u == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>' || c == '`') return false;
  }
  // The host: letters, digits, dots and hyphens, optionally a port; no user part.
  const std::size_t end = address.find_first_of("/?#", at);
  const std::string authority = address.substr(at, end == std::string::npos ? std::string::npos : end - at);
  const std::size_t colon = authority.find(':');
  const std::string host = authority.substr(0, colon);
  if (host.empty() || host.front() == '.' || host.front() == '-') return false;
  for (const char c : host)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
  if (colon != std::string::npos) {
    const std::string port = authority.substr(colon + 1);
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
  }
  return true;
}

bool OpenWebAddress(const std::string& address, const std::string& who) {
  if (!IsWebAddress(address)) {
    Engine::Log::Error(who + ": \"" + Printable(address) + "\" is not an http or https address; not opened");
    return false;
  }
  Engine::Services::Device().OpenURL(address);
  return true;
}

}  // namespace Zorvik::Plus
