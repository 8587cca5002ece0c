#pragma once
// One animated value of a clip: the object it targets, by path from the animator's object ("" is
// the animator's own object, "Panel/Content" a descendant), the property it drives and its keys.
// Between keys the value is linear (or smooth-stepped); before the first key it holds the first
// value, after the last the last one.
#include <functional>
#include <string>
#include <vector>

namespace Engine {

class Object;

class AnimationTrack {
public:
  enum class Property {
    AnchoredX,  // anchored position x
    AnchoredY,  // anchored position y
    Scale,      // local scale, x and y together
    Alpha,      // the alpha of the Graphic on the target
    Active,     // active when the value is above 0.5
    Custom,     // only the setter
  };

  struct Key {
    float time = 0;
    float value = 0;
  };

  std::string path;
  Property property = Property::Custom;
  std::vector<Key> keys;
  bool smooth = false;
  // When set, it receives the value instead of the property (for anything not listed above).
  std::function<void(Object*, float)> setter;

  AnimationTrack() = default;
  AnimationTrack(std::string targetPath, Property prop, std::vector<Key> trackKeys, bool smoothStep = false);

  AnimationTrack& AddKey(float time, float value);
  // Keys in time order (the order they were given among equal times), bad ones dropped.
  void Normalize();
  float Evaluate(float time) const;
  float LastKeyTime() const { return keys.empty() ? 0.0f : keys.back().time; }
  // The target under `root`, or nullptr when the path leads nowhere.
  Object* Resolve(Object* root) const;
  void Apply(Object* target, float value) const;
};

}  // namespace Engine
