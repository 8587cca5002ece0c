#pragma once
// Outside pages the game opens (the maker's pages, a listed app's store page). Only an absolute
// http or https address with a plain host goes to the system's opener (Engine::IsWebAddress);
// anything else (another scheme that could start a program, a relative or damaged address) is
// logged and dropped.
#include <string>

#include "engine/services/WebAddress.h"

namespace Zorvik::Plus {

using Engine::IsWebAddress;
// Opens `address` when it is a web address; true when it went to the opener. `who` names the
// caller in the log line of a refusal.
bool OpenWebAddress(const std::string& address, const std::string& who);

}  // namespace Zorvik::Plus
