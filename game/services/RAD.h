#pragma once
// The rewarded video: kept loaded, shown on the full trash's request, and the reward (an empty
// trash) given only when the video played to its end.
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace Zorvik::Plus {

// One requested video: loading until the network answers, then loaded or not filled.
struct RewardedSlot {
  bool loaded = false;
  bool IsLoaded() const { return loaded; }
};

class RAD : public Engine::Component {
public:
  static inline Engine::Handle<RAD> RADs;

  std::string appId = "house-7d41c2";
  std::string adUnitId = "house-rewarded";
  std::shared_ptr<RewardedSlot> rewardedAd;
  int eventTimes = 0;

  void Awake() override { RADs = this; }
  void Start() override;

  bool IsLoaded() const { return rewardedAd && rewardedAd->IsLoaded(); }
  void CreateAndLoadRewardedAd();
  void ShowRewardBasedVideo();
  void HandleRewardedAdLoaded();
  void HandleUserEarnedReward();
  void HandleRewardedAdClosed();
  // Reports "RAdsShow" + eventTimes and stores the advanced count once the report went through.
  void NewEvent();
};

}  // namespace Zorvik::Plus
