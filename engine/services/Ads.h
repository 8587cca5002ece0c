#pragma once
// The advertising network as the game sees it: load an ad of a kind, learn later (on the main
// loop) whether one came, show it, and hear back what the player did with it. The game installs
// its own house network; a platform binding of a real network replaces it without touching the
// game.
#include <functional>
#include <string>

namespace Engine {

enum class AdFormat { Banner, Interstitial, Rewarded };
const char* AdFormatName(AdFormat format);

// What the network reports about one ad it shows, delivered on the main loop.
struct AdShowEvents {
  std::function<void()> earnedReward;  // rewarded only: the ad played to its end
  std::function<void()> closed;
};

class AdNetwork {
public:
  virtual ~AdNetwork() = default;
  virtual void Initialize(const std::string& appId) = 0;
  virtual void SetConsent(bool given) = 0;
  // One empty request; `answer(filled)` comes later, on the main loop.
  virtual void Load(AdFormat format, const std::string& adUnitId, std::function<void(bool filled)> answer) = 0;
  // Shows an ad that was filled. Returns false when nothing could be shown (no events follow).
  virtual bool Show(AdFormat format, AdShowEvents events) = 0;
};

// The network in use; null until one is installed (then no ad ever loads).
class Ads {
public:
  static AdNetwork* Network();
  static void Install(AdNetwork* network);  // not owned
};

}  // namespace Engine
