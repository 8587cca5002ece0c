#pragma once
// The background music: the looping source on this object (its clip, looping and volume come
// from the scene), started when the music switch is on and following the switch's changes.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Zorvik::Plenthor {

class BackgroundMusic : public Engine::Component {
public:
  void OnEnable() override;
  void OnDisable() override;

  // true starts the music from its beginning, false stops it.
  void AudioManager_OnMusicStatusChangedEvent(bool status);

private:
  Engine::SubscriptionId subscription_ = 0;
};

}  // namespace Zorvik::Plenthor
