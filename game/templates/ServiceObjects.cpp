/*
 * Puts the analytics, ad, reminder and sharing components into the current scene, each on an
 * object of its own. One helper does the looking up and creating, and the public function fixes
 * the order, with the ad network settled midway.
 */
#include "game/templates/ServiceObjects.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/services/Ads.h"
#include "game/services/Analytics.h"
#include "game/services/BAD.h"
#include "game/services/HouseAds.h"
#include "game/services/CaptureScreenshot.h"
#include "game/services/IAD.h"
#include "game/services/Notification.h"
#include "game/services/RAD.h"
#include "game/services/ShareManager.h"
#include "game/services/TakeShot.h"

namespace Zorvik::Plenthor::Templates {

namespace {
// The check goes by component type, not by object name: a T already in the scene under another
// name also stops the build. T appears in no parameter, so each call must spell it out.
template <class T>
void BuildOnce(Engine::Scene& scene, const char* name) {
  if (scene.FindObjectOfType<T>(true)) return;
  Engine::Object* o = Engine::Object::Create(name);
  o->SetActive(false);  // wakes once set up
  o->AddComponent<T>();
  o->SetActive(true);
}
}  // namespace

void BuildServiceObjects() {
  Engine::Scene* scene = Engine::Scene::Current();
  // Without a scene the ad network is not installed either; a later call does both.
  if (!scene) return;
  BuildOnce<Zorvik::Plus::PrimaryAnalytics>(*scene, "PrimaryAnalytics");
  BuildOnce<Zorvik::Plus::SecondaryAnalytics>(*scene, "SecondaryAnalytics");
  // Our own network of house ads serves unless a platform brought a real one.
  if (!Engine::Ads::Network()) Engine::Ads::Install(&Zorvik::Plus::HouseAdNetwork::Shared());
  // Built after the network check above, so a component asking for a network as it wakes finds one
  // installed.
  BuildOnce<Zorvik::Plus::BAD>(*scene, "BAD");
  BuildOnce<Zorvik::Plus::IAD>(*scene, "IAD");
  BuildOnce<Zorvik::Plus::RAD>(*scene, "RAD");
  BuildOnce<Zorvik::Plus::Notification>(*scene, "Notification");
  BuildOnce<Zorvik::Plus::TakeShot>(*scene, "TakeShot");
  BuildOnce<Zorvik::Plus::ShareManager>(*scene, "ShareManager");
  BuildOnce<CaptureScreenshot>(*scene, "CaptureScreenshot");
}

}  // namespace Zorvik::Plenthor::Templates
