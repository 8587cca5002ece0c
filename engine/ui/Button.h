#pragma once
// A clickable control. Click listeners are kept under the name of the handler they stand for, so
// that a screen's wiring can be listed and checked by name. A listener bound to a component
// method keeps the component by handle: when the button is copied with its tree the copy calls
// the copied component, and a listener whose component is gone is skipped.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace Engine {

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
  bool interactable = true;
  Handle<Graphic> targetGraphic;  // left empty, the Image on the same object at Awake

  void AddListener(const std::string& handlerName, std::function<void()> fn);
  template <class T>
  void Bind(const std::string& handlerName, T* target, void (T::*method)());
  // Removes every listener with that name.
  void RemoveListener(const std::string& handlerName);
  void RemoveAllListeners() { listeners_.clear(); }
  std::vector<std::string> ListenerNames() const;
  bool HasListener(const std::string& handlerName) const;

  // Calls every listener in the order they were added, whatever the button's state.
  void Click();
  // True between a press on the button and its release (for the renderer's pressed look).
  bool IsPressed() const { return pressed_; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  // Clicks only while interactable.
  void OnPointerClick(PointerEventData& eventData) override;

  void Awake() override;
  void OnDisable() override { pressed_ = false; }
  void RemapReferences(const CloneMap& map) override;

private:
  struct Listener {
    std::string name;
    std::function<void()> fn;                  // a free listener
    Handle<Component> target;                  // a bound listener: its component...
    std::function<void(Component*)> invoke;    // ...and how to call the method on it
  };
  std::vector<Listener> listeners_;
  bool pressed_ = false;
};

template <class T>
void Button::Bind(const std::string& handlerName, T* target, void (T::*method)()) {
  static_assert(std::is_base_of_v<Component, T>, "Button::Bind needs a component to call");
  if (!target || !method) return;
  Listener l;
  l.name = handlerName;
  l.target = Handle<Component>(target);
  l.invoke = [method](Component* c) {
    if (T* t = dynamic_cast<T*>(c)) (t->*method)();
  };
  listeners_.push_back(std::move(l));
}

}  // namespace Engine
