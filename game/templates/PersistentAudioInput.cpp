/*
 * Sets up the sound, music, input gate and application root objects of the current scene.
 * BuildAudioAndInput looks for each component type first and builds just the ones it does not
 * find, so a repeated call does not duplicate them. Each object is created inactive, given its
 * components and settings, and activated last. The controller comes after the other three, which
 * are already active by then.
 */
#include "game/templates/PersistentAudioInput.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/EventSystem.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/BackgroundMusic.h"
#include "game/screens/GameController.h"
#include "game/screens/InputManager.h"

namespace Zorvik::Plenthor::Templates {


namespace {

using Engine::Object;

constexpr float kMusicVolume = 0.35f;

// Inactive while its components are set up, so that none of them wakes half-configured.
Object* InactiveRoot(const std::string& name) {
  Object* o = Object::Create(name);
  o->SetActive(false);
  return o;
}

void BuildAudioManager() {
  Object* o = InactiveRoot("AudioManager");
  auto* source = o->AddComponent<Engine::AudioSource>();
  auto* audio = o->AddComponent<AudioManager>();
  // The manager plays through the source on its own object, so the source has to be added first.
  audio->audioSource = source;
  audio->SFX_ButtonClick = "click";
  audio->SFX_BlockPlace = "place";
  audio->SFX_GameOver = "gameover";
  o->SetActive(true);
}

void BuildBackgroundMusic() {
  Object* o = InactiveRoot("BackgroundMusic");
  auto* source = o->AddComponent<Engine::AudioSource>();
  source->clip = "music";
  source->loop = true;
  source->volume = kMusicVolume;
  o->AddComponent<BackgroundMusic>();
  o->SetActive(true);
}

void BuildInputManager(Engine::Scene& scene) {
  Object* o = InactiveRoot("InputManager");
  o->AddComponent<Engine::AudioSource>();
  auto* gate = o->AddComponent<InputManager>();
  gate->ClickSound = "click";
  // The lookup is by root name, so renaming that object breaks the link. Without it the gate is
  // still built and activated, with its eventSystem left unset.
  Object* dispatcher = scene.FindRoot("EventSystem");
  Engine::EventSystem* es = dispatcher ? dispatcher->GetComponent<Engine::EventSystem>() : nullptr;
  if (es)
    gate->eventSystem = es;
  else
    Engine::Log::Error("no EventSystem for the input gate: pointer input stays open while it is closed");
  o->SetActive(true);
}

}  // namespace

void BuildAudioAndInput() {
  Engine::Scene* scene = Engine::Scene::Current();
  // Without a scene nothing is built; the caller learns of it from the log alone.
  if (!scene) {
    Engine::Log::Error("no scene to build the audio and input objects in");
    return;
  }
  if (!scene->FindObjectOfType<AudioManager>(true)) BuildAudioManager();
  if (!scene->FindObjectOfType<BackgroundMusic>(true)) BuildBackgroundMusic();
  if (!scene->FindObjectOfType<InputManager>(true)) BuildInputManager(*scene);
  if (!scene->FindObjectOfType<GameController>(true)) {
    Object* o = InactiveRoot("GameController");
    o->AddComponent<GameController>();
    o->SetActive(true);
  }
}

}  // namespace Zorvik::Plenthor::Templates
