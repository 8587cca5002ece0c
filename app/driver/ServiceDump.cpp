/*
 * Collects the state of the services around the game: analytics, ads, reminders, the app list,
 * shares and captures. DumpServices is the entry point and puts each part under its own key. Most
 * parts are read from singletons, which may be absent and then give null, false or empty values;
 * shares and capture files come from the headless device passed in. Labels are read from the text
 * objects themselves, so the dump tells what is displayed rather than what was meant to be.
 */
#include "app/driver/ServiceDump.h"

#include <cstdint>
#include <string>

#include "app/driver/GameDump.h"
#include "engine/core/Scene.h"
#include "engine/core/WallClock.h"
#include "engine/services/DeviceServices.h"
#include "engine/services/Analytics.h"
#include "engine/services/LocalNotifications.h"
#include "game/services/Analytics.h"
#include "game/services/HouseAds.h"
#include "game/services/BAD.h"
#include "game/services/IAD.h"
#include "game/services/LinkManager.h"
#include "game/services/RAD.h"
#include "game/services/RandomAppsManager.h"
#include "game/services/ShareManager.h"
#include "game/services/TakeShot.h"

using nlohmann::json;

namespace Tessera {

namespace {
json AnalyticsJson() {
  Engine::LocalAnalytics& local = Engine::Analytics::Local();
  json a;
  // Both arrays are created first, so a client without records still appears, as an empty list.
  a["primary"] = json::array();
  a["secondary"] = json::array();
  for (const Engine::AnalyticsRecord& r : local.TakeRecords()) {
    json e = {{"event", r.event}, {"parameter", r.parameter}};
    // The key is written only for a record that carries a value, so a value of 0 differs from no
    // value.
    if (r.hasValue) e["value"] = r.value;
    // The client's name picks the array, and records keep the order they arrive in. A name other
    // than the two above would get an array of its own, since push_back turns a null entry into
    // one.
    a[r.client].push_back(e);
  }
  a["primaryFails"] = local.PrimaryFails();
  const Engine::Scene* scene = Engine::Scene::Current();
  const auto* primary = scene ? scene->FindObjectOfType<Zorvik::Plus::PrimaryAnalytics>(true) : nullptr;
  a["primaryReady"] = primary && primary->analyticsInitialized;
  a["dependencyStatus"] = primary ? Engine::DependencyStatusName(primary->dependencyStatus) : nullptr;
  return a;
}
// What a label shows; null without one.
json ShownText(const Engine::Text* t) { return t ? json(t->GetText()) : json(); }

// Rewarded and interstitial ads share the one "showing" card, so the format decides which of them
// reports it. With an interstitial up, the rewarded ad's card is null. A card being destroyed
// counts as gone already.
json CardJson(Engine::AdFormat format) {
  const Zorvik::Plus::HouseAdCard* card = Zorvik::Plus::HouseAdCard::showing.Get();
  if (!card || card->format != format || card->GetObject()->IsDestroying()) return nullptr;
  return {{"shown", card->Shown()}, {"countdown", card->Countdown()}, {"closable", card->Closable()},
          {"rewardEarned", card->RewardEarned()}, {"leading", card->Leading()}, {"app", card->appId},
          {"name", ShownText(card->nameText.Get())}, {"pitch", ShownText(card->pitchText.Get())}};
}

// An object's rectangle in screen pixels from the top left, as the driver's commands count them.
json ScreenRect(const Engine::Object* o) {
  // BoxJson orders its values left, top, right, bottom, so [0, 1800, 1080, 1920] gives right 1080
  // from index 2 and top 1800 from index 1.
  const json box = BoxJson(o, false);
  // Needed before the indexing below, which throws on a null value.
  if (box.is_null()) return nullptr;
  return {{"left", box[0]}, {"right", box[2]}, {"top", box[1]}, {"bottom", box[3]}};
}

json AdsJson() {
  json a;
  a["fill"] = Zorvik::Plus::HouseAdNetwork::Shared().Fill();
  const Zorvik::Plus::RAD* rad = Zorvik::Plus::RAD::RADs.Get();
  // Without the ad object "loaded" is simply false; the null "eventTimes" is what tells that it
  // does not exist.
  a["rewarded"] = {{"loaded", rad && rad->IsLoaded()}, {"card", CardJson(Engine::AdFormat::Rewarded)},
                   {"eventTimes", rad ? json(rad->eventTimes) : json()}};
  const Zorvik::Plus::IAD* iad = Zorvik::Plus::IAD::IADs.Get();
  a["interstitial"] = {{"loaded", iad && iad->IsLoaded()}, {"card", CardJson(Engine::AdFormat::Interstitial)},
                       {"eventTimes", iad ? json(iad->eventTimes) : json()}};
  const Zorvik::Plus::BAD* bad = Zorvik::Plus::BAD::BADs.Get();
  const Zorvik::Plus::HouseBanner* banner = Zorvik::Plus::HouseBanner::shown.Get();
  // Two objects are joined here: "requested" and "loaded" come from BAD, the rest from the banner
  // on display. Its app and texts are given as soon as the banner exists, its rectangle only while
  // it is visible.
  a["banner"] = {{"requested", bad && bad->requested}, {"loaded", bad && bad->loaded},
                 {"showing", banner && banner->Visible()}, {"app", banner ? json(banner->app.id) : json()},
                 {"name", banner ? ShownText(banner->nameText.Get()) : json()},
                 {"pitch", banner ? ShownText(banner->pitchText.Get()) : json()},
                 {"rect", banner && banner->Visible() ? ScreenRect(banner->strip.Get()) : json()}};
  return a;
}

// The reminders: pending ones in the order scheduled, with their due times (UTC) and the seconds
// left; the delivered ones of this process, oldest first.
json RemindersJson() {
  // Read once, so every "in" below counts from the same moment. A reminder due at 1000600 with now
  // at 1000000 gives 600; one whose time has passed gives a negative number.
  const std::int64_t now = Engine::WallClock::Now();
  json r;
  r["pending"] = json::array();
  for (const Engine::LocalNotification& n : Engine::LocalNotifications::Pending())
    r["pending"].push_back({{"due", Engine::WallClock::FormatIsoUtc(n.due)}, {"in", n.due - now}, {"title", n.title}, {"message", n.message}});
  r["delivered"] = json::array();
  for (const Engine::DeliveredNotification& d : Engine::LocalNotifications::Delivered())
    r["delivered"].push_back({{"due", Engine::WallClock::FormatIsoUtc(d.notification.due)},
                              {"message", d.notification.message},
                              {"shown", d.shown},
                              {"whileClosed", d.whileClosed}});
  return r;
}
// The maker's apps: the list, the entries on show (left to right) and the link window.
json AppsJson() {
  json a;
  const Zorvik::Plus::RandomAppsManager* apps = Zorvik::Plus::RandomAppsManager::Instance.Get();
  a["list"] = json::array();
  a["shown"] = json::array();
  if (apps) {
    // An entry whose handle is empty is skipped, so the list can be shorter than uiList.
    for (const auto& entry : apps->uiList)
      if (const Zorvik::Plus::AppButton* b = entry.Get()) a["list"].push_back(b->_info.id);
    for (const Zorvik::Plus::AppButton* b : apps->Shown())
      a["shown"].push_back({{"id", b->_info.id}, {"name", ShownText(b->text.Get())}, {"icon", b->_info.icon},
                            {"iconDrawn", b->img.Get() && b->img->Drawn()}});
  }
  // This is 0 without a manager too, so it does not tell an absent manager from a zero.
  a["gamelistnum"] = apps ? apps->gamelistnum : 0;
  const Engine::Object* help = apps ? apps->help.Get() : nullptr;
  // The help object's own flag, which does not take hidden parents into account.
  a["helpShown"] = help && help->ActiveSelf();
  const Zorvik::Plus::LinkManager* link = Zorvik::Plus::LinkManager::instance.Get();
  // The name and icon are looked up only while the window is open. Otherwise the whole entry is
  // null, and the texts of an earlier opening are not reported.
  const bool open = link && link->IsOpen();
  const Engine::Text* name = open ? link->nameText.Get() : nullptr;
  const Zorvik::Plus::AppIcon* icon = open ? link->iconimg.Get() : nullptr;
  a["linkWindow"] = open ? json{{"app", ShownText(name)},
                                {"address", link->Address},
                                {"icon", icon ? json(icon->Icon()) : json()}}
                         : json();
  return a;
}
}  // namespace

void DumpServices(json& out, Platform::Headless::HeadlessDevice& device) {
  out["analytics"] = AnalyticsJson();
  out["ads"] = AdsJson();
  out["reminders"] = RemindersJson();
  out["apps"] = AppsJson();
  json shares = json::array();
  for (const auto& s : device.TakeShares()) {
    // Each share has a kind and a time. A picture adds its byte count and size instead of its
    // contents, and any other kind adds its text.
    json share = {{"kind", s.kind}, {"time", s.time}};
    if (s.kind == "picture")
      share.update({{"pngBytes", s.pngBytes}, {"width", s.width}, {"height", s.height}});
    else
      share["text"] = s.text;
    shares.push_back(share);
  }
  out["shares"] = shares;
  const Zorvik::Plus::ShareManager* manager = Zorvik::Plus::ShareManager::instance.Get();
  // No manager and no toast both end as an empty string, which is written as null.
  const std::string toast = manager ? manager->ToastText() : std::string();
  out["shareToast"] = toast.empty() ? json(nullptr) : json(toast);
  const Zorvik::Plus::TakeShot* shot = Zorvik::Plus::TakeShot::Instance.Get();
  const Engine::Picture* picture = shot ? shot->GetScreenshotTexture() : nullptr;
  const Engine::RenderTarget* target = shot ? shot->screenshotRT.get() : nullptr;
  json files = json::array();
  for (const auto& c : device.Captures())
    files.push_back({{"file", c.path}, {"width", c.width}, {"height", c.height}, {"written", c.written}});
  // "taken" is the count kept by TakeShot, while "files" lists what the device recorded, each with
  // whether it was written. The two can thus be compared. The screenshot and its render target are
  // given by size only, or null when there is none.
  out["captures"] = {{"taken", shot ? shot->CapturesTaken() : 0},
                     {"screenshot", picture ? json{{"width", picture->width}, {"height", picture->height}} : json(nullptr)},
                     {"target", target ? json{{"width", target->width}, {"height", target->height}} : json(nullptr)},
                     {"files", files}};
}

}  // namespace Tessera
