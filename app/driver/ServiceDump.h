#pragma once
// The services' part of the driver's dump: what the analytics clients received since the last
// dump (and, as they come, the advertisements, shares and captures).
#include <nlohmann/json.hpp>

namespace Tessera {

void DumpServices(nlohmann::json& out);

}  // namespace Tessera
