/*
 * Hands an address to the device's opener once it passes the web address check, and otherwise logs
 * a refusal.
 */
#include "game/services/WebLink.h"

#include "engine/core/Log.h"
#include "engine/services/DeviceServices.h"

namespace Zorvik::Plus {

bool OpenWebAddress(const std::string& address, const std::string& who) {
  if (!IsWebAddress(address)) {
    Engine::Log::Error(who + ": \"" + Engine::PrintableAddress(address) + "\" is not an http or https address; not opened");
    return false;
  }
  // The result reports the hand-over only, not whether a page appeared.
  Engine::Services::Device().OpenURL(address);
  return true;
}

}  // namespace Zorvik::Plus
