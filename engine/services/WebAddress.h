#pragma once
// The addresses the game hands to the system's opener (a browser, a store, a mail program). The
// game checks an address before it asks the device to open one, and the device checks again
// before it passes it on, both with these.
#include <string>

namespace Engine {

// An absolute http or https address (the scheme in any letter case) with a plain host: letters,
// digits, dots and hyphens, an optional port, no user part; and no character a shell, a command
// line or a page could read as the end of the address or the start of another.
bool IsWebAddress(const std::string& address);
// What a device opens: a web address, or a mail address ("mailto:" and a rest free of those same
// characters). Anything else (javascript:, data:, file:, a program's path) could run in the page
// or start a local program.
bool IsOpenableAddress(const std::string& address);
// The address as a log line may show it: control characters as '?'.
std::string PrintableAddress(std::string address);

}  // namespace Engine
