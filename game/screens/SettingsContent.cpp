/*
 * Gives the rest of the game static access to the one live settings layer, which Awake records in
 * `instance`. Callers name a menu by pointer to member, so the same show and hide code serves
 * both; without a live layer or menu these calls do nothing.
 */
#include "game/screens/SettingsContent.h"

#include "game/screens/Settings.h"

namespace Zorvik::Plenthor {

// The first layer stays and a later duplicate destroys its own object, so `instance` keeps
// pointing at the menus already in use.
void SettingsContent::Awake() {
  if (SettingsContent* live = instance.Get(); live && live != this) {
    Engine::Object::Destroy(GetObject());
    return;
  }
  instance = this;
}

void SettingsContent::RemapReferences(const Engine::CloneMap& map) {
  map.Remap(settings_main);
  map.Remap(settings_gameplay);
}

void SettingsContent::ShowMenu(const Engine::Handle<Engine::Object> SettingsContent::*menu) {
  SettingsContent* layer = instance.Get();
  Engine::Object* o = layer ? (layer->*menu).Get() : nullptr;
  if (!o) return;
  o->SetActive(true);
  // The layer moves, not the menu, because it is the layer that competes with the other children
  // of the canvas.
  layer->GetObject()->SetAsLastSibling();
}

void SettingsContent::HideMenu(const Engine::Handle<Engine::Object> SettingsContent::*menu) {
  SettingsContent* layer = instance.Get();
  if (Engine::Object* o = layer ? (layer->*menu).Get() : nullptr) o->SetActive(false);
}

Engine::Object* SettingsContent::OpenMenuLayer() {
  SettingsContent* layer = instance.Get();
  if (!layer) return nullptr;
  for (const Engine::Handle<Engine::Object>* menu : {&layer->settings_main, &layer->settings_gameplay}) {
    // Asked every frame (the banner keeps under an open menu): the cheap test first.
    const Engine::Object* o = menu->Get();
    // An active menu object is not yet an open menu: its button shows while the panel is closed,
    // hence the flag test below.
    if (!o || !o->ActiveInHierarchy()) continue;
    const Zorvik::Plus::Settings* settings = o->GetComponent<Zorvik::Plus::Settings>();
    if (settings && settings->isMenuOpened) return layer->GetObject();
  }
  return nullptr;
}

}  // namespace Zorvik::Plenthor
