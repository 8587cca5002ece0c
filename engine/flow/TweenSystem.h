#pragma once
// Storage and per-frame advance of the scene's tweens (see Tween.h for the rules).
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/flow/Easing.h"

namespace Engine {

class Object;
class Component;

class TweenSystem {
public:
  enum class Kind { MoveLocal, MoveWorld, Scale, Value };

  struct Entry {
    std::uint64_t id = 0;
    Kind kind = Kind::MoveLocal;
    Handle<Object> target;      // moved or scaled object; for a value ramp the owner's object
    Handle<Component> owner;    // value ramps only
    bool hasOwner = false;
    unsigned axes = 7;
    Vec3 from, to;
    bool fromGiven = false;     // a "From" tween: `from` given, `to` is where the object was
    float valueFrom = 0, valueTo = 0;
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;
    double duration = 0, delay = 0, elapsed = 0;
    Ease ease = Ease::OutExpo;
    bool realtime = false;
    bool started = false;
    bool paused = false;
    bool dead = false;
    std::int64_t createdFrame = 0;
  };

  static TweenSystem* Current();

  Entry& Add(Entry entry);
  Entry* Find(std::uint64_t id);
  void Advance();
  void Stop(const Object* obj);
  void SetPaused(const Object* obj, bool paused);
  bool IsTweening(const Object* obj) const;
  std::size_t Count() const;
  void Clear();

private:
  void Begin(Entry& e, Object* obj);
  void Apply(Entry& e, Object* obj, float eased);
  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 0;
  int depth_ = 0;
};

}  // namespace Engine
