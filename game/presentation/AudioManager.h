#pragma once
// The sound and music switches: held here, kept in the store under "isSoundEnabled" and
// "isMusicEnabled" (0 = on, anything else = off) and announced on two process-wide events.
// Every sound effect of the game plays once through the manager's one source, so clips overlap.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/media/AudioSource.h"

namespace Zorvik::Plenthor {

class AudioManager : public Engine::Component {
public:
  static inline Engine::Event<bool> OnSoundStatusChangedEvent;  // on
  static inline Engine::Event<bool> OnMusicStatusChangedEvent;  // on

  bool isSoundEnabled = true;
  bool isMusicEnabled = true;
  Engine::Handle<Engine::AudioSource> audioSource;
  std::string SFX_ButtonClick;
  std::string SFX_BlockPlace, SFX_GameOver;

  static inline Engine::Handle<AudioManager> _instance;
  // The registered manager; when none is yet, the first one in the scene is registered.
  static AudioManager* instance();

  void Awake() override;
  void OnEnable() override;
  void RemapReferences(const Engine::CloneMap& map) override;

  // Reads both switches from the store; a switch that is off is announced, one that is on is not.
  void initAudioStatus();
  void ToggleSoundStatus(bool state);
  void ToggleMusicStatus(bool state);

  void PlayButtonClickSound();
  // Plays `clip` once on top of whatever is playing, if sound is on.
  void PlayOneShotClip(const std::string& clip);

  // The stored switches as they read now; an absent key reads as on.
  static bool StoredSoundIsOn();
  static bool StoredMusicIsOn();
};

}  // namespace Zorvik::Plenthor
