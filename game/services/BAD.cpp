/*
 * Starts the ad network and, on a tall enough screen, gives consent and asks for one banner. Start
 * runs these steps in order; the answer to the load arrives later through a handle and sets loaded
 * only if the component still exists.
 */
#include "game/services/BAD.h"

#include "engine/core/Log.h"
#include "engine/services/Ads.h"
#include "engine/services/DeviceServices.h"

namespace Zorvik::Plus {

bool BAD::AspectTakesBanner(Engine::Vec2 screen) {
  if (!(screen.x > 0 && screen.y > 0)) return false;
  // 1080 x 1920 gives 1.78 and passes; 1536 x 2048 gives 1.33 and does not.
  return static_cast<double>(screen.y) / static_cast<double>(screen.x) >= kMinAspect;
}

void BAD::Start() {
  Engine::AdNetwork* network = Engine::Ads::Network();
  if (network) network->Initialize(appId);
  const Engine::Vec2 screen = Engine::Services::Device().ScreenSize();
  if (!AspectTakesBanner(screen)) {
    Engine::Log::Info("BAD: no banner on a screen of " + std::to_string(static_cast<int>(screen.x)) + " x " +
                      std::to_string(static_cast<int>(screen.y)));
    return;
  }
  adSize = {320, 50};
  if (network) network->SetConsent(true);
  RequestBanner();
}

void BAD::RequestBanner() {
  Engine::AdNetwork* network = Engine::Ads::Network();
  if (requested || !network) return;  // once a run
  requested = true;
  Engine::Handle<BAD> self = this;
  network->Load(Engine::AdFormat::Banner, adUnitId, [self](bool filled) {
    if (BAD* me = self.Get()) me->loaded = filled;
  });
}

}  // namespace Zorvik::Plus
