/*
 * Keeps named listeners and runs them when a pointer click arrives on an interactable, active
 * button, or when code calls Click() directly. Free listeners run their stored function, while
 * bound ones first look up their component through a handle. Press and release only change the
 * pressed flag.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"

namespace Engine {

void Button::AddListener(const std::string& handlerName, std::function<void()> fn) {
  if (!fn) return;
  Listener l;
  l.name = handlerName;
  l.fn = std::move(fn);
  listeners_.push_back(std::move(l));
}

// Matches by name alone, so free and bound listeners sharing the name go together.
void Button::RemoveListener(const std::string& handlerName) {
  std::erase_if(listeners_, [&](const Listener& l) { return l.name == handlerName; });
}

std::vector<std::string> Button::ListenerNames() const {
  std::vector<std::string> names;
  names.reserve(listeners_.size());
  for (const auto& l : listeners_) names.push_back(l.name);
  return names;
}

bool Button::HasListener(const std::string& handlerName) const {
  return std::any_of(listeners_.begin(), listeners_.end(),
                     [&](const Listener& l) { return l.name == handlerName; });
}

void Button::Click() {
  // A copy: a listener may add or remove listeners, or destroy the button itself.
  const std::vector<Listener> listeners = listeners_;
  for (const auto& l : listeners) {
    const std::string what = "Button listener " + l.name;
    if (l.invoke) {
      // Resolved just before each call, so a component that an earlier listener destroyed is
      // skipped.
      Component* target = l.target.Get();
      if (!target || target->IsDestroying()) continue;
      Scene::SafeCall(what.c_str(), [&] { l.invoke(target); });
    } else {
      Scene::SafeCall(what.c_str(), l.fn);
    }
  }
}

void Button::OnPointerDown(PointerEventData&) { pressed_ = true; }

void Button::OnPointerUp(PointerEventData&) { pressed_ = false; }

void Button::OnPointerClick(PointerEventData&) {
  // The press flag plays no part here; a button disabled since the press ignores the click.
  if (interactable && IsActiveAndEnabled()) Click();
}

void Button::Awake() {
  if (!targetGraphic) targetGraphic = GetObject()->GetComponent<Image>();
}

void Button::RemapReferences(const CloneMap& map) {
  map.Remap(targetGraphic);
  // Only bound targets can be redirected; whatever a free listener captured stays as it was. A
  // target with no copy in the map keeps pointing at the original component.
  for (auto& l : listeners_)
    if (Component* c = l.target.Get())
      if (auto* copy = dynamic_cast<Component*>(map.Find(c))) l.target = copy;
}

}  // namespace Engine
