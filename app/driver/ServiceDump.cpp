/*
 * Gathers the state of analytics and house ads into two objects, "analytics" and "ads", on the
 * caller's JSON document. The analytics half takes the records out of the local store, so each
 * dump affects what the next one shows. The ads half looks up the current objects afresh each
 * time, and a missing one shows as false or null.
 */
#include "app/driver/ServiceDump.h"

#include "engine/core/Scene.h"
#include "engine/services/Analytics.h"
#include "game/services/Analytics.h"
#include "game/services/HouseAds.h"
#include "game/services/RAD.h"

using nlohmann::json;

namespace Tessera {

namespace {
json AnalyticsJson() {
  Engine::LocalAnalytics& local = Engine::Analytics::Local();
  json a;
  // Created up front so that a client without records dumps as [] instead of a missing key.
  a["primary"] = json::array();
  a["secondary"] = json::array();
  for (const Engine::AnalyticsRecord& r : local.TakeRecords()) {
    json e = {{"event", r.event}, {"parameter", r.parameter}};
    if (r.hasValue) e["value"] = r.value;
    a[r.client].push_back(e);
  }
  a["primaryFails"] = local.PrimaryFails();
  const Engine::Scene* scene = Engine::Scene::Current();
  const auto* primary = scene ? scene->FindObjectOfType<Zorvik::Plus::PrimaryAnalytics>(true) : nullptr;
  a["primaryReady"] = primary && primary->analyticsInitialized;
  a["dependencyStatus"] = primary ? Engine::DependencyStatusName(primary->dependencyStatus) : nullptr;
  return a;
}
json CardJson(Engine::AdFormat format) {
  const Zorvik::Plus::HouseAdCard* card = Zorvik::Plus::HouseAdCard::showing.Get();
  // One card slot serves every format, so a card of another format, or one being destroyed, gives
  // null here.
  if (!card || card->format != format || card->GetObject()->IsDestroying()) return nullptr;
  return {{"shown", card->Shown()}, {"countdown", card->Countdown()}, {"closable", card->Closable()},
          {"rewardEarned", card->RewardEarned()}};
}

json AdsJson() {
  json a;
  a["fill"] = Zorvik::Plus::HouseAdNetwork::Shared().Fill();
  const Zorvik::Plus::RAD* rad = Zorvik::Plus::RAD::RADs.Get();
  a["rewarded"] = {{"loaded", rad && rad->IsLoaded()}, {"card", CardJson(Engine::AdFormat::Rewarded)},
                   {"eventTimes", rad ? json(rad->eventTimes) : json()}};
  return a;
}
}  // namespace

void DumpServices(json& out) {
  out["analytics"] = AnalyticsJson();
  out["ads"] = AdsJson();
}

}  // namespace Tessera
