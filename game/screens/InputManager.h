#pragma once
// The input gate every button and the back key pass through. An accepted press closes it for a
// moment, during which the UI's event system is disabled (no press, click or drag reaches any
// control) and the back key is ignored; it reopens by itself. This keeps a double tap from
// starting two games or running a close action twice.
//
// isTouchAvailable is false exactly while a reopen is pending, and the event system is enabled
// exactly when it is true.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/flow/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace Zorvik::Plenthor {

class InputManager : public Engine::Component {
public:
  static inline Engine::Handle<InputManager> instance;
  static inline bool isTouchAvailable = true;

  Engine::Handle<Engine::EventSystem> eventSystem;
  std::string ClickSound;

  void Awake() override;
  void OnDestroy() override;
  void RemapReferences(const Engine::CloneMap& map) override;

  // Whether the gate was open; when it was and disableOnAvailable is set, it closes for `delay` s.
  bool canInput(float delay, bool disableOnAvailable);
  // Closes the gate for `delay` seconds from now, open or not: the latest close decides the reopen.
  void DisableTouchForDelay(float delay);
  void EnableTouch();
  // The pending reopen; there is at most one, by this name.
  Engine::Routine EnbaleTouchAfterDelay(float delay);

  // The gate's own click, through the source on its object, when sound is on.
  void AddButtonTouchEffect();
  void AddButtonTouchEffect(Engine::Button* button);

private:
  void SetEventSystemEnabled(bool enabled);
};

}  // namespace Zorvik::Plenthor
