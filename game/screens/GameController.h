#pragma once
// The application root, one per process: reads the back key once per frame through the input
// gate, counts the app's launches and sets the frame rate. The window stack and the screens it
// opens join this class later; until then the back action only announces itself.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace Zorvik::Plenthor {

class GameController : public Engine::Component {
public:
  static inline Engine::Handle<GameController> instance;
  // Raised by every back action, whatever started it (the back key, a close button).
  static inline Engine::Event<> OnBackAction;

  void Awake() override;
  void Start() override;
  void Update() override;

  void OnBackButtonPressed();

  // "LaunchCount" + 1 (an absent count is 0).
  void UpdateLaunchFrequency();
  // The stored "LaunchCount"; 1 when absent.
  int getLaunchCount() const;
};

}  // namespace Zorvik::Plenthor
