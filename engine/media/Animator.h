#pragma once
// Plays one named state (an AnimationClip) at a time on its object and the objects below it.
//
// Play puts the pose at time 0 at once; from the next frame on the playhead advances by the frame's
// scaled time (or real time with useUnscaledTime), samples every track and calls each event the
// playhead has reached, once per pass (events at 0 on the first advance). A non-looping state stops
// at its end with the last pose held and raises onStateFinished once. While the object is inactive
// the playhead waits, and carries on from there when the object is active again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/media/AnimationClip.h"

namespace Engine {

class Animator final : public Component {
public:
  bool useUnscaledTime = false;
  Event<std::string> onStateFinished;  // the state's name

  Animator() = default;
  // Copies the clips and settings; the copy plays nothing and has no subscribers.
  Animator(const Animator& other);

  // Adds the state, or replaces the one of the same name (a running play keeps the clip it started).
  void AddClip(AnimationClip clip);
  bool HasState(const std::string& state) const;
  // Starts the state from time 0 (again, if it is the current one). An unknown state is logged
  // and changes nothing.
  void Play(const std::string& state);
  const std::string& CurrentState() const { return state_; }
  // From Play until a non-looping state has reached its end.
  bool IsPlaying() const { return playing_; }
  // Playhead over the clip's length: 0 at Play, 1 at the end; a looping state goes on counting.
  float NormalizedTime() const;

  void Update() override;

private:
  std::shared_ptr<const AnimationClip> FindClip(const std::string& state) const;
  void Advance(double dt);
  // False when a setter or the lifecycle calls it caused took the animator away or restarted it.
  bool Sample(const AnimationClip& clip, float time);

  std::vector<std::shared_ptr<const AnimationClip>> clips_;
  std::shared_ptr<const AnimationClip> current_;
  std::string state_;
  double time_ = 0;  // since Play, loops included
  bool playing_ = false;
  std::size_t nextEvent_ = 0;  // first event of the current pass not yet called
  long long pass_ = 0;         // loops completed
  std::uint64_t playId_ = 0;
  std::int64_t playFrame_ = -1;
};

}  // namespace Engine
