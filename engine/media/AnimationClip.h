#pragma once
// A named animation: tracks sampled together over `length` seconds, and events called when
// playback passes their time. Built in code, usually from the helpers:
//
//   auto open = AnimationClip::Combine("Open-Settings", {AnimationClip::SlideX("", "Panel", -1080, 0, 0.35f),
//                                                        AnimationClip::Fade("", "Shade", 0, 0.7f, 0.35f)});
//   open.AddEvent(0.35f, [this] { OnOpened(); });
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/media/AnimationTrack.h"

namespace Engine {

class AnimationClip {
public:
  struct Event {
    float time = 0;
    std::function<void()> callback;
  };

  std::string name;
  float length = 0;  // seconds; 0 (or less) means "up to the last key or event"
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<Event> events;

  AnimationClip() = default;
  AnimationClip(std::string clipName, float seconds) : name(std::move(clipName)), length(seconds) {}

  AnimationClip& AddTrack(AnimationTrack track);
  AnimationClip& AddEvent(float time, std::function<void()> callback);
  // Takes in the other clip's tracks and events; the length becomes the longer of the two.
  AnimationClip& Merge(const AnimationClip& other);

  // Keys and events in time order, bad ones dropped, and a usable length (see `length`).
  void Normalize();
  // Time of the last key or event.
  float ContentLength() const;
  // `length` when set, else ContentLength().
  float EffectiveLength() const;

  // One-track clips from `from` to `to` over `seconds`, linear.
  static AnimationClip SlideX(std::string clipName, std::string path, float fromX, float toX, float seconds);
  static AnimationClip SlideY(std::string clipName, std::string path, float fromY, float toY, float seconds);
  static AnimationClip Scale(std::string clipName, std::string path, float from, float to, float seconds);
  static AnimationClip Fade(std::string clipName, std::string path, float fromAlpha, float toAlpha, float seconds);
  // One clip named `clipName` holding every part's tracks and events.
  static AnimationClip Combine(std::string clipName, const std::vector<AnimationClip>& parts);
};

}  // namespace Engine
