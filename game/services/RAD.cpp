#include "game/services/RAD.h"

#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "engine/services/Ads.h"
#include "game/board/ExtraManager.h"
#include "game/savegame/GameDataManager.h"
#include "game/services/Analytics.h"

namespace Zorvik::Plus {

void RAD::Start() {
  if (Engine::AdNetwork* network = Engine::Ads::Network()) network->Initialize(appId);
  CreateAndLoadRewardedAd();
  eventTimes = Engine::Prefs::GetInt("RAdsShowTimes", 0);
}

void RAD::CreateAndLoadRewardedAd() {
  Engine::AdNetwork* network = Engine::Ads::Network();
  rewardedAd = std::make_shared<RewardedSlot>();
  if (!network) return;
  network->SetConsent(true);
  std::weak_ptr<RewardedSlot> slot = rewardedAd;
  Engine::Handle<RAD> self = this;
  network->Load(Engine::AdFormat::Rewarded, adUnitId, [slot, self](bool filled) {
    std::shared_ptr<RewardedSlot> s = slot.lock();
    if (!s || !filled) return;  // replaced meanwhile, or nothing to show: not observed further
    s->loaded = true;
    if (RAD* me = self.Get()) me->HandleRewardedAdLoaded();
  });
}

void RAD::ShowRewardBasedVideo() {
  Engine::AdNetwork* network = Engine::Ads::Network();
  if (!IsLoaded() || !network) {
    Engine::Log::Info("Reward based video ad is not ready yet");
    return;
  }
  Engine::Handle<RAD> self = this;
  Engine::AdShowEvents events;
  events.earnedReward = [self] {
    if (RAD* me = self.Get()) me->HandleUserEarnedReward();
  };
  events.closed = [self] {
    if (RAD* me = self.Get()) me->HandleRewardedAdClosed();
  };
  if (!network->Show(Engine::AdFormat::Rewarded, std::move(events))) return;
  CreateAndLoadRewardedAd();  // the next one loads while this one plays
  // The shown video is no longer offered: the icons follow the new, loading one.
  if (Zorvik::Plenthor::ExtraManager* trash = Zorvik::Plenthor::ExtraManager::instance.Get()) trash->Aniplay();
}

void RAD::HandleRewardedAdLoaded() {
  Engine::Log::Info("HandleRewardedAdLoaded event received");
  if (Zorvik::Plenthor::ExtraManager* trash = Zorvik::Plenthor::ExtraManager::instance.Get()) trash->Aniplay();
}

void RAD::HandleUserEarnedReward() {
  Engine::Log::Info("========HandleRewardBasedVideoRewarded========");
  // The play screen may have gone while the video played: the reward still counts, and only a
  // live trash and a live document are emptied.
  if (Zorvik::Plenthor::GameDataManager* data = Zorvik::Plenthor::GameDataManager::instance.Get())
    data->SetFixed("trashNum", "trashNum", "0");
  if (Zorvik::Plenthor::ExtraManager* trash = Zorvik::Plenthor::ExtraManager::instance.Get()) {
    trash->trashNum = 0;
    trash->SetSlider(0);
  } else {
    Engine::Log::Info("RAD: no trash to empty; the reward is counted");
  }
  NewEvent();
}

void RAD::HandleRewardedAdClosed() { Engine::Log::Info("HandleRewardedAdClosed event received"); }

void RAD::NewEvent() {
  PrimaryAnalytics::ReportShow("RAdsShow", "RAdsShowTimes", eventTimes);
}

}  // namespace Zorvik::Plus
