#pragma once
// A screen's entrance and exit: the content panel slides in from the left and out to the right,
// and the dimming layer behind it fades in and out. Runs on real time.
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace Zorvik::Plenthor {

class WindowTransition : public Engine::Component {
public:
  bool doAnimateOnLoad = true;
  bool doAnimateOnDestroy = true;
  bool doFadeInBackLayOnLoad = true;
  bool doFadeOutBacklayOnDestroy = true;
  Engine::Handle<Engine::Image> BackLay;
  Engine::Handle<Engine::Object> WindowContent;
  float TransitionDuration = 0.35f;

  void RemapReferences(const Engine::CloneMap& map) override {
    map.Remap(BackLay);
    map.Remap(WindowContent);
  }

  void OnWindowAdded();
  void OnWindowRemove();
  void OnOpacityUpdate(float Opacity);
  void OnRemoveTransitionComplete();

  static constexpr float kSlideOffset = 600;
  static constexpr float kBackLayAlpha = 0.7f;
  static constexpr float kRemoveSeconds = 0.5f;
};

// How screen creation and the back action reach a screen's transition.
class ExtentionMethods {
public:
  // Runs the open transition and returns true when `target` has one; false otherwise.
  static bool OnWindowLoad(Engine::Object* target);
  // Runs the removal transition (which then destroys the screen) and returns true when `target`
  // has one; false otherwise, and the caller destroys the screen itself.
  static bool OnWindowRemove(Engine::Object* target);
};

}  // namespace Zorvik::Plenthor
