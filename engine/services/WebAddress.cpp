/*
 * Decides by plain text checks whether an address may be passed to the system's opener, and cleans
 * addresses for logging. Web addresses pass a scheme check, a character check over the whole text,
 * then a check of host and port; mail addresses get only the first two.
 */
#include "engine/services/WebAddress.h"

#include <cctype>

namespace Engine {

namespace {
// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
  std::size_t i = 0;
  for (; prefix[i]; ++i)
    if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// Nothing a shell, a command line, the opener or a page could read as more than one address.
bool OneAddress(const std::string& address) {
  for (const char c : address) {
    // Unsigned, because where char is signed, bytes from 0x80 up would be negative and count as
    // control characters.
    const auto u = static_cast<unsigned char>(c);
    if (u <= ' ' || u == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>' || c == '`') return false;
  }
  return true;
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
  if (!OneAddress(address)) return false;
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

bool IsOpenableAddress(const std::string& address) {
  if (IsWebAddress(address)) return true;
  // "mailto:" alone is seven characters, so something must follow it.
  return StartsWithNoCase(address, "mailto:") && address.size() > 7 && OneAddress(address);
}

std::string PrintableAddress(std::string address) {
  for (char& c : address)
    if (static_cast<unsigned char>(c) < ' ' || c == '\x7f') c = '?';
  return address;
}

}  // namespace Engine
