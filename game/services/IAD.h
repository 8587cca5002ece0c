#pragma once
// The interstitial: one kept loading or loaded, shown when a game-over screen starts, counted and
// reported once shown, and the next one requested at once.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Zorvik::Plus {

class IAD : public Engine::Component {
public:
  // One requested interstitial: loading until the network answers, then loaded or not filled.
  struct Slot {
    bool loaded = false;
    bool IsLoaded() const { return loaded; }
  };

  static inline Engine::Handle<IAD> IADs;

  std::string adUnitId = "house-interstitial";
  std::shared_ptr<Slot> ad;
  int eventTimes = 0;  // interstitials shown so far, as the store holds them

  void Awake() override { IADs = this; }
  void Start() override;

  bool IsLoaded() const { return ad && ad->IsLoaded(); }
  // A new request (it replaces the one held), and the count read again from the store.
  void RequestInterstitial();
  // Shows the loaded interstitial, reports it and requests the next; without one, nothing.
  void ShowInterstitialAd();
  // Reports "IAdsShow" + eventTimes and stores the advanced count once the report went through.
  void NewEvent();
};

}  // namespace Zorvik::Plus
