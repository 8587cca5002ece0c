/*
 * Names the ad formats and keeps the installed network as a plain pointer; its owner must install
 * another or null before destroying it.
 */
#include "engine/services/Ads.h"

namespace Engine {

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
  }
  return "unknown";
}

namespace {
AdNetwork*& Installed() {
  static AdNetwork* n = nullptr;
  return n;
}
}  // namespace

AdNetwork* Ads::Network() { return Installed(); }
void Ads::Install(AdNetwork* network) { Installed() = network; }

}  // namespace Engine
