#pragma once
// The tween facility: moves, scales and value ramps advanced once per frame (after the routine step).
//
//   Tween::MoveLocalX(panel, 0, 0.35).SetEase(Ease::OutBack).SetRealtime().OnComplete(...);
//   Tween::Value(this, 0, 0.7f, 0.35, [this](float v) { OnOpacityUpdate(v); });
//
// A tween made in a frame first advances in the next one, so after k frames of dt its progress is
// (k·dt − delay) / duration. Start values are taken when the delay is over; a "From" tween puts its
// object at the start value at once and moves it back to where it was. The default easing is
// Ease::OutExpo. A tween whose object (or owning component) was destroyed ends quietly, without
// its completion call. Tween::Stop, Pause and Resume act on every tween of one object (for a value
// ramp, the object of the component that owns it); a TweenRef's own Cancel, Pause and Resume act on
// that tween alone.
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/flow/Easing.h"

namespace Engine {

class Object;
class Component;

enum Axes : unsigned { AxisX = 1, AxisY = 2, AxisZ = 4, AxesXY = 3, AxesAll = 7 };

class TweenRef {
public:
  TweenRef() = default;
  explicit TweenRef(std::uint64_t id) : id_(id) {}
  TweenRef& SetEase(Ease ease);
  TweenRef& SetDelay(double seconds);
  TweenRef& SetRealtime(bool realtime = true);
  TweenRef& OnComplete(std::function<void()> fn);
  bool IsRunning() const;
  void Cancel();
  // This tween alone stands still (its progress kept) or goes on; the object's other tweens are
  // left alone.
  void Pause();
  void Resume();
  bool IsPaused() const;
  std::uint64_t Id() const { return id_; }

private:
  std::uint64_t id_ = 0;
};

class Tween {
public:
  static TweenRef MoveLocal(Object* obj, Vec3 to, double duration, unsigned axes = AxesAll);
  static TweenRef MoveLocalX(Object* obj, float x, double duration);
  static TweenRef MoveLocalY(Object* obj, float y, double duration);
  static TweenRef MoveLocalFrom(Object* obj, Vec3 from, double duration, unsigned axes = AxesAll);
  static TweenRef MoveLocalXFrom(Object* obj, float x, double duration);
  static TweenRef Move(Object* obj, Vec3 toWorld, double duration, unsigned axes = AxesAll);
  static TweenRef MoveFrom(Object* obj, Vec3 fromWorld, double duration, unsigned axes = AxesAll);
  static TweenRef Scale(Object* obj, Vec3 to, double duration, unsigned axes = AxesAll);
  static TweenRef Value(Component* owner, float from, float to, double duration, std::function<void(float)> onUpdate);

  static void Stop(Object* obj);
  static void Pause(Object* obj);
  static void Resume(Object* obj);
  static bool IsTweening(Object* obj);
  static std::size_t Count();
};

}  // namespace Engine
