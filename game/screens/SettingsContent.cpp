/*
 * Keeps a single settings layer registered and shows or hides its menus through static calls,
 * which do nothing while no layer or menu object is live.
 */
#include "game/screens/SettingsContent.h"

namespace Zorvik::Plenthor {

void SettingsContent::Awake() {
  // A later duplicate destroys its own object and leaves the first registration untouched.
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
  // The whole layer moves to the end of its siblings, not just the menu.
  layer->GetObject()->SetAsLastSibling();
}

void SettingsContent::HideMenu(const Engine::Handle<Engine::Object> SettingsContent::*menu) {
  SettingsContent* layer = instance.Get();
  if (Engine::Object* o = layer ? (layer->*menu).Get() : nullptr) o->SetActive(false);
}

}  // namespace Zorvik::Plenthor
