/*
 * Each request gets its own Slot, which the network's callback holds only weakly, so replacing ad
 * is enough to drop an older answer.
 */
#include "game/services/IAD.h"

#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "engine/services/Ads.h"
#include "game/services/Analytics.h"

namespace Zorvik::Plus {

void IAD::Start() {
  if (Engine::AdNetwork* network = Engine::Ads::Network()) network->SetConsent(true);
  RequestInterstitial();
}

void IAD::RequestInterstitial() {
  ad = std::make_shared<Slot>();
  if (Engine::AdNetwork* network = Engine::Ads::Network()) {
    std::weak_ptr<Slot> slot = ad;
    network->Load(Engine::AdFormat::Interstitial, adUnitId, [slot](bool filled) {
      // Replaced meanwhile, or nothing came: a failed load is not observed further.
      if (std::shared_ptr<Slot> s = slot.lock(); s && filled) s->loaded = true;
    });
  }
  // Read again on each request, giving 0 while nothing is stored.
  eventTimes = Engine::Prefs::GetInt("IAdsShowTimes", 0);
}

void IAD::ShowInterstitialAd() {
  Engine::AdNetwork* network = Engine::Ads::Network();
  if (!IsLoaded() || !network) return;
  Engine::AdShowEvents events;
  events.closed = [] { Engine::Log::Info("IAD: the interstitial closed"); };
  // A refused show leaves the loaded slot and the count as they were, so a later call can try the
  // same interstitial again.
  if (!network->Show(Engine::AdFormat::Interstitial, std::move(events))) return;
  NewEvent();
  // The request follows the report so that its read of the count picks up what NewEvent stored.
  RequestInterstitial();
}

void IAD::NewEvent() {
  PrimaryAnalytics::ReportShow("IAdsShow", "IAdsShowTimes", eventTimes);
}

}  // namespace Zorvik::Plus
