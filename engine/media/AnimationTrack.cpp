/*
 * Turns a playback time into a value and writes it to an object. Evaluate reads the value from the
 * keys, Resolve finds the object, and Apply writes through the setter or the chosen property.
 * Evaluate needs keys in time order, so code that edits the public keys directly must call
 * Normalize afterwards.
 */
#include "engine/media/AnimationTrack.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace Engine {

AnimationTrack::AnimationTrack(std::string targetPath, Property prop, std::vector<Key> trackKeys, bool smoothStep)
    : path(std::move(targetPath)), property(prop), keys(std::move(trackKeys)), smooth(smoothStep) {
  Normalize();
}

AnimationTrack& AnimationTrack::AddKey(float time, float value) {
  keys.push_back({time, value});
  Normalize();
  return *this;
}

void AnimationTrack::Normalize() {
  // Must run before the sort: a NaN time would break the ordering the comparison needs.
  std::erase_if(keys, [](const Key& k) { return !std::isfinite(k.time) || !std::isfinite(k.value); });
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

float AnimationTrack::Evaluate(float time) const {
  if (keys.empty()) return 0;
  // Written as a negation so that a NaN time also yields the first value.
  if (!(time > keys.front().time)) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // First key after `time`; the one before it starts the segment.
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  // The two early returns keep `next` strictly inside the keys, so both neighbours exist. Among
  // equal times the later key wins: with 0:0, 1:10, 1:20, 2:30, time 1 gives 20.
  const Key& b = *next;
  const Key& a = *(next - 1);
  const float span = b.time - a.time;
  float u = span > 0 ? (time - a.time) / span : 1.0f;
  // Eases both ends of the segment: u = 0.25 becomes 0.15625, while 0.5 stays 0.5.
  if (smooth) u = u * u * (3 - 2 * u);
  return Lerp(a.value, b.value, u);
}

Object* AnimationTrack::Resolve(Object* root) const {
  if (!root) return nullptr;
  Object* target = path.empty() ? root : root->Find(path);
  return target && !target->IsDestroying() ? target : nullptr;
}

void AnimationTrack::Apply(Object* target, float value) const {
  if (!target) return;
  if (setter) {
    setter(target, value);
    return;
  }
  switch (property) {
    case Property::AnchoredX: {
      const Vec2 p = target->AnchoredPosition();
      target->SetAnchoredPosition({value, p.y});
      break;
    }
    case Property::AnchoredY: {
      const Vec2 p = target->AnchoredPosition();
      target->SetAnchoredPosition({p.x, value});
      break;
    }
    case Property::Scale: {
      const Vec3 s = target->LocalScale();
      target->SetLocalScale({value, value, s.z});
      break;
    }
    case Property::Alpha:
      if (Graphic* g = target->GetComponent<Graphic>()) g->SetAlpha(value);
      break;
    case Property::Active: {
      const bool active = value > 0.5f;
      // Only on a change: activation runs lifecycle calls.
      if (target->ActiveSelf() != active) target->SetActive(active);
      break;
    }
    case Property::Custom:
      break;
  }
}

}  // namespace Engine
