/*
 * Starts the tweens of a screen's entrance and exit and destroys the screen once the exit is over.
 * Callers come in through ExtentionMethods, which finds the component and tells them whether it
 * took charge. The exit's end is set by a timer of kRemoveSeconds, not by the tweens, so a fade
 * longer than 0.5 s would be cut off; at the default 0.35 s it ends 0.15 s earlier.
 */
#include "game/screens/WindowTransition.h"

#include "engine/flow/Tween.h"

namespace Zorvik::Plenthor {

void WindowTransition::OnWindowAdded() {
  // The panel jumps to x = -600 and comes back to its laid-out x; only x moves.
  if (Engine::Object* content = WindowContent.Get(); content && doAnimateOnLoad)
    Engine::Tween::MoveLocalXFrom(content, -kSlideOffset, TransitionDuration).SetEase(Engine::Ease::OutBack).SetRealtime();
  if (doFadeInBackLayOnLoad)
    Engine::Tween::Value(this, 0, kBackLayAlpha, TransitionDuration, [this](float a) { OnOpacityUpdate(a); }).SetRealtime();
}

void WindowTransition::OnWindowRemove() {
  Engine::Object* content = WindowContent.Get();
  // A missing panel counts as no slide, so a screen with no fade either is destroyed at once
  // instead of waiting for nothing.
  const bool slide = doAnimateOnDestroy && content;
  if (slide)
    Engine::Tween::MoveLocalX(content, kSlideOffset, kRemoveSeconds).SetEase(Engine::Ease::InBack).SetRealtime();
  if (doFadeOutBacklayOnDestroy) {
    // The fade starts from wherever the back layer stands (0.7 once the open fade has ended).
    const Engine::Image* lay = BackLay.Get();
    // Starting from the current alpha avoids a jump when the screen is closed halfway through its
    // open fade.
    const float from = lay ? lay->GetColor().a : kBackLayAlpha;
    Engine::Tween::Value(this, from, 0, TransitionDuration, [this](float a) { OnOpacityUpdate(a); }).SetRealtime();
  }
  if (slide || doFadeOutBacklayOnDestroy)
    Invoke("OnRemoveTransitionComplete", kRemoveSeconds, [this] { OnRemoveTransitionComplete(); });
  else
    Engine::Object::Destroy(GetObject());
}

void WindowTransition::OnOpacityUpdate(float Opacity) {
  if (Engine::Image* lay = BackLay.Get()) lay->SetAlpha(Opacity);
}

void WindowTransition::OnRemoveTransitionComplete() { Engine::Object::Destroy(GetObject()); }

bool ExtentionMethods::OnWindowLoad(Engine::Object* target) {
  auto* t = target ? target->GetComponent<WindowTransition>() : nullptr;
  if (!t) return false;
  t->OnWindowAdded();
  return true;
}

// After true the transition owns the destruction, and the object lives on until the timer fires.
bool ExtentionMethods::OnWindowRemove(Engine::Object* target) {
  auto* t = target ? target->GetComponent<WindowTransition>() : nullptr;
  if (!t) return false;
  t->OnWindowRemove();
  return true;
}

}  // namespace Zorvik::Plenthor
