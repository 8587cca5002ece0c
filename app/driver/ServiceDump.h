#pragma once
// The services' part of the driver's dump: what the analytics clients received since the last
// dump, the advertisements, the shares since the last dump and the captures.
#include <nlohmann/json.hpp>

#include "platform/headless/HeadlessDevice.h"

namespace Tessera {

void DumpServices(nlohmann::json& out, Platform::Headless::HeadlessDevice& device);

}  // namespace Tessera
