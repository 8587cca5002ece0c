/*
 * Plays clips by moving a playhead, posing the objects and then calling the events that were
 * passed. Play resets the playhead and samples time 0, and Update passes each later frame's time
 * to Advance. Setters and event callbacks may destroy the animator or start another state, so
 * after each such call the code compares a handle and the play id with those taken before, and
 * stops if either has changed.
 */
#include "engine/media/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {
constexpr double kEps = Time::kEpsilon;
constexpr double kMinLoopLength = 1e-3;  // shorter loops are played once
constexpr int kMaxPassesPerStep = 1000;

// The minimum length also keeps the fmod in Advance from dividing by zero.
bool Loops(const AnimationClip& clip) { return clip.loop && clip.length >= kMinLoopLength; }

std::string Where(const Component& c) { return c.GetObject() ? c.GetObject()->Path() : std::string("(no object)"); }
}  // namespace

Animator::Animator(const Animator& other)
    : Component(other), useUnscaledTime(other.useUnscaledTime), clips_(other.clips_) {}

void Animator::AddClip(AnimationClip clip) {
  if (clip.name.empty()) {
    Log::Error("Animator on " + Where(*this) + ": a clip without a name was ignored");
    return;
  }
  // Must come before the clip is shared as const, since playback uses its length and event order
  // as they are.
  clip.Normalize();
  auto shared = std::make_shared<const AnimationClip>(std::move(clip));
  for (auto& c : clips_)
    if (c->name == shared->name) {
      c = std::move(shared);
      return;
    }
  clips_.push_back(std::move(shared));
}

std::shared_ptr<const AnimationClip> Animator::FindClip(const std::string& state) const {
  for (const auto& c : clips_)
    if (c->name == state) return c;
  return nullptr;
}

bool Animator::HasState(const std::string& state) const { return FindClip(state) != nullptr; }

void Animator::Play(const std::string& state) {
  auto clip = FindClip(state);
  if (!clip) {
    Log::Error("Animator on " + Where(*this) + ": no state \"" + state + "\"");
    return;
  }
  // All playback state is set before Sample, because a setter may call Play again and the newer
  // run must stay in place.
  current_ = clip;
  state_ = state;
  time_ = 0;
  pass_ = 0;
  nextEvent_ = 0;
  playing_ = true;
  ++playId_;
  playFrame_ = Time::frameCount();
  Sample(*clip, 0);
}

// A looping clip of 2 seconds at time 5 gives 2.5. A clip without length reports 0 while playing
// and 1 afterwards, which avoids a division by zero.
float Animator::NormalizedTime() const {
  if (!current_) return 0;
  if (current_->length <= 0) return playing_ ? 0.0f : 1.0f;
  return static_cast<float>(time_ / current_->length);
}

void Animator::Update() {
  if (!playing_ || Time::frameCount() == playFrame_) return;
  Advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animator::Advance(double dt) {
  const auto clip = current_;  // held: callbacks may add clips or play another state
  if (!clip) {
    playing_ = false;
    return;
  }
  const std::uint64_t run = playId_;
  Handle<Component> self(this);
  const bool loops = Loops(*clip);
  const double length = clip->length;

  time_ += dt;
  bool finished = false;
  if (!loops && time_ >= length - kEps) {
    time_ = length;
    finished = true;
  }
  // The pose uses the time within the loop, while time_ keeps the total for counting passes below.
  const double local = loops ? std::fmod(time_, length) : time_;
  if (!Sample(*clip, static_cast<float>(local))) return;

  // Each turn handles the events of one pass, so a long frame skips none at a loop's end. With
  // length 1, time_ 2.3 and pass_ 1, the first turn calls what is left up to 1, and the second
  // calls events up to 0.3. Passes beyond the cap wait for the next step, as pass_ and nextEvent_
  // are kept.
  for (int guard = 0; guard < kMaxPassesPerStep; ++guard) {
    const double passStart = loops ? static_cast<double>(pass_) * length : 0.0;
    const double reached = loops ? std::min(time_ - passStart, length) : time_;
    while (nextEvent_ < clip->events.size() && clip->events[nextEvent_].time <= reached + kEps) {
      const auto& event = clip->events[nextEvent_++];
      Scene::SafeCall("animation event", event.callback);
      if (!self || playId_ != run) return;
    }
    if (!loops || time_ < passStart + length - kEps) break;
    ++pass_;
    nextEvent_ = 0;
  }

  if (finished) {
    // Cleared before the event is raised, so a handler can call Play and the new state keeps
    // running.
    playing_ = false;
    onStateFinished.Raise(clip->name);
  }
}

bool Animator::Sample(const AnimationClip& clip, float time) {
  const std::uint64_t run = playId_;
  Handle<Component> self(this);
  for (const auto& track : clip.tracks) {
    Object* target = track.Resolve(GetObject());
    if (!target) continue;
    track.Apply(target, track.Evaluate(time));
    // The handle is tested first because playId_ cannot be read once the animator is gone.
    if (!self || playId_ != run) return false;
  }
  return true;
}

}  // namespace Engine
