/*
 * Ties the audio source on this object to the music event while the component is enabled. Enabling
 * subscribes and then starts the music if the stored switch is on; disabling only drops the
 * subscription and does not stop the source itself.
 */
#include "game/presentation/BackgroundMusic.h"

#include "engine/core/Object.h"
#include "engine/media/AudioSource.h"
#include "game/presentation/AudioManager.h"

namespace Zorvik::Plenthor {

void BackgroundMusic::OnEnable() {
  subscription_ = Engine::SubscribeMember(AudioManager::OnMusicStatusChangedEvent, this,
                                          &BackgroundMusic::AudioManager_OnMusicStatusChangedEvent);
  // The store decides, not the manager: the manager may not have read it yet.
  if (AudioManager::StoredMusicIsOn()) AudioManager_OnMusicStatusChangedEvent(true);
}

void BackgroundMusic::OnDisable() {
  AudioManager::OnMusicStatusChangedEvent.Unsubscribe(subscription_);
  subscription_ = 0;
}

void BackgroundMusic::AudioManager_OnMusicStatusChangedEvent(bool status) {
  Engine::AudioSource* source = GetObject()->GetComponent<Engine::AudioSource>();
  // An object without a source ignores the switch.
  if (!source) return;
  if (status)
    source->Play();
  else
    source->Stop();
}

}  // namespace Zorvik::Plenthor
