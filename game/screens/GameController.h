#pragma once
// The application root, one per process: owns the window stack of open screens, opens every
// screen from its template, runs the back action by the top screen's name, reads the back key
// once per frame through the input gate, counts the app's launches and sets the frame rate.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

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
  // The back action of a button that opens the next screen itself (an introduction's buttons, the
  // end of the tutorial): the same, except that leaving the last screen on the stack does not bring
  // the main screen back, as the next screen takes its place at once.
  void OnBackButtonPressedBeforeOpening();

  // --- the window stack (bottom first; the top is the front-most screen) ---
  Engine::Handle<Engine::Object> UICanvas;
  std::vector<Engine::Handle<Engine::Object>> WindowStack;

  Engine::Object* SpawnUIScreen(const std::string& name, bool doAddToStack);
  // The play screen of the current mode, on the stack: "GamePlay", or "GamePlay_hex" under the
  // name "GamePlay", so that every rule that asks for the play screen treats both alike.
  Engine::Object* SpawnPlayScreen();
  static constexpr const char* kPlayScreenName = "GamePlay";
  // The current mode's play screen template: "GamePlay_hex" for the hexagonal mode, else "GamePlay".
  static const char* PlayScreenTemplate();
  // The template "UIScreens/<name>" copied under `canvas`, named `name` and filling it; not yet
  // shown, not on the stack. Null, with an error line, without such a template.
  static Engine::Object* InstantiateScreen(const std::string& name, Engine::Object* canvas);
  void PushWindow(Engine::Object* window);
  Engine::Object* PopWindow();
  Engine::Object* PeekWindow() const;
  // Takes `window` off the stack wherever it lies (a screen closed by its own means).
  void RemoveWindow(const Engine::Object* window);
  // The close button of a window kept for the whole run (the link window, the language chooser):
  // the back action when `window` is the top screen, so that the stack's own way out runs. False
  // when it is not on top; the caller then hides it itself.
  bool BackIfOnTop(const Engine::Object* window);
  void OnCloseButtonPressed() { OnBackButtonPressed(); }
  void RestartGamePlay();
  bool isInternetAvailable() const;
  // The open screens' names, bottom first.
  std::vector<std::string> WindowNames() const;

  // "LaunchCount" + 1 (an absent count is 0).
  void UpdateLaunchFrequency();
  // The stored "LaunchCount"; 1 when absent.
  int getLaunchCount() const;

private:
  void PruneStack();
  void Back(bool reopenMainScreen);
};

}  // namespace Zorvik::Plenthor
