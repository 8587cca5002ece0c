/*
 * Keeps the sound and music switches in step with the store and tells listeners of changes through
 * the two events. Enabling the component loads the stored values into the fields; after that the
 * toggles change field and store together. Sound effects pass through one method that checks the
 * sound switch.
 */
#include "game/presentation/AudioManager.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/data/Prefs.h"

namespace Zorvik::Plenthor {

namespace {
constexpr const char* kSoundKey = "isSoundEnabled";
constexpr const char* kMusicKey = "isMusicEnabled";

// The keys hold the inverse of their names: only 0 means on.
bool StoredOn(const char* key) { return Engine::Prefs::GetInt(key, 0) == 0; }
}  // namespace

AudioManager* AudioManager::instance() {
  if (AudioManager* live = _instance.Get()) return live;
  if (Engine::Scene* scene = Engine::Scene::Current()) _instance = scene->FindObjectOfType<AudioManager>(true);
  return _instance.Get();
}

void AudioManager::Awake() {
  AudioManager* live = _instance.Get();
  // Only a manager on another object gives way; a second one on the registered manager's own
  // object stays.
  if (live && live != this && live->GetObject() != GetObject()) {
    Engine::Object::Destroy(GetObject());
    return;
  }
  // The same search as in instance(), so both register by one rule; this manager is the fallback
  // when the search finds nothing.
  if (!live) _instance = GetObject()->GetScene()->FindObjectOfType<AudioManager>(true);
  if (!_instance) _instance = this;
}

void AudioManager::OnEnable() {
  // A copy that is removing itself must not announce the switches a second time.
  if (GetObject()->IsDestroying()) return;
  initAudioStatus();
}

void AudioManager::RemapReferences(const Engine::CloneMap& map) { map.Remap(audioSource); }

void AudioManager::initAudioStatus() {
  isSoundEnabled = StoredOn(kSoundKey);
  isMusicEnabled = StoredOn(kMusicKey);
  if (!isSoundEnabled) OnSoundStatusChangedEvent.Raise(false);
  if (!isMusicEnabled) OnMusicStatusChangedEvent.Raise(false);
}

void AudioManager::ToggleSoundStatus(bool state) {
  isSoundEnabled = state;
  // Switching off stores 1, which StoredOn reads back as false. Field and store are both set
  // before the event is raised, so a listener may read either.
  Engine::Prefs::SetInt(kSoundKey, state ? 0 : 1);
  OnSoundStatusChangedEvent.Raise(isSoundEnabled);
}

void AudioManager::ToggleMusicStatus(bool state) {
  isMusicEnabled = state;
  Engine::Prefs::SetInt(kMusicKey, state ? 0 : 1);
  OnMusicStatusChangedEvent.Raise(isMusicEnabled);
}

void AudioManager::PlayButtonClickSound() { PlayOneShotClip(SFX_ButtonClick); }

void AudioManager::PlayOneShotClip(const std::string& clip) {
  if (!isSoundEnabled) return;
  if (Engine::AudioSource* source = audioSource.Get()) source->PlayOneShot(clip);
}

bool AudioManager::StoredSoundIsOn() { return StoredOn(kSoundKey); }
bool AudioManager::StoredMusicIsOn() { return StoredOn(kMusicKey); }

}  // namespace Zorvik::Plenthor
