/*
 * Builds animation clips and brings them into the form that playback relies on. The helpers make a
 * two-key track through Ramp, and Combine overlays several clips by merging them into an empty
 * one. Normalize sorts and cleans the content first and then fixes the length, which falls back to
 * the last key or event when none is set.
 */
#include "engine/media/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {
namespace {
AnimationClip Ramp(std::string clipName, std::string path, AnimationTrack::Property property, float from, float to,
                   float seconds) {
  // NaN, infinite, zero or negative seconds all become length 0.
  const float len = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
  AnimationClip clip(std::move(clipName), len);
  clip.AddTrack(AnimationTrack(std::move(path), property, {{0, from}, {len, to}}));
  return clip;
}
}  // namespace

AnimationClip& AnimationClip::AddTrack(AnimationTrack track) {
  track.Normalize();
  tracks.push_back(std::move(track));
  return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::function<void()> callback) {
  events.push_back({time, std::move(callback)});
  return *this;
}

// The other clip's times are not shifted, so both play from time 0. Lengths 0.35 and 0.5 give 0.5.
// The loop flag and name stay this clip's own.
AnimationClip& AnimationClip::Merge(const AnimationClip& other) {
  tracks.insert(tracks.end(), other.tracks.begin(), other.tracks.end());
  events.insert(events.end(), other.events.begin(), other.events.end());
  const float theirs = other.EffectiveLength();
  length = std::max(EffectiveLength(), theirs);
  return *this;
}

// Negative event times become 0, and the stable sort keeps events of equal time in the order they
// were added. The length comes last because it may depend on the events that remain.
void AnimationClip::Normalize() {
  for (auto& t : tracks) t.Normalize();
  std::erase_if(events, [](const Event& e) { return !std::isfinite(e.time) || !e.callback; });
  for (auto& e : events) e.time = std::max(e.time, 0.0f);
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
  length = EffectiveLength();
}

// A set length wins even when keys or events lie after it.
float AnimationClip::EffectiveLength() const {
  return std::isfinite(length) && length > 0 ? length : ContentLength();
}

// Relies on each track's keys being sorted, since LastKeyTime reads the last one. Events are
// tested here because AddEvent takes any time.
float AnimationClip::ContentLength() const {
  float end = 0;
  for (const auto& t : tracks) end = std::max(end, t.LastKeyTime());
  for (const auto& e : events)
    if (std::isfinite(e.time)) end = std::max(end, e.time);
  return end;
}

AnimationClip AnimationClip::SlideX(std::string clipName, std::string path, float fromX, float toX, float seconds) {
  return Ramp(std::move(clipName), std::move(path), AnimationTrack::Property::AnchoredX, fromX, toX, seconds);
}

AnimationClip AnimationClip::SlideY(std::string clipName, std::string path, float fromY, float toY, float seconds) {
  return Ramp(std::move(clipName), std::move(path), AnimationTrack::Property::AnchoredY, fromY, toY, seconds);
}

AnimationClip AnimationClip::Scale(std::string clipName, std::string path, float from, float to, float seconds) {
  return Ramp(std::move(clipName), std::move(path), AnimationTrack::Property::Scale, from, to, seconds);
}

AnimationClip AnimationClip::Fade(std::string clipName, std::string path, float fromAlpha, float toAlpha,
                                  float seconds) {
  return Ramp(std::move(clipName), std::move(path), AnimationTrack::Property::Alpha, fromAlpha, toAlpha, seconds);
}

// Starts at length 0 so that the parts alone decide the length; no parts give an empty clip.
AnimationClip AnimationClip::Combine(std::string clipName, const std::vector<AnimationClip>& parts) {
  AnimationClip clip(std::move(clipName), 0);
  for (const auto& part : parts) clip.Merge(part);
  return clip;
}

}  // namespace Engine
