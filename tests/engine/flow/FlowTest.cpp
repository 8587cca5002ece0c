/*
 * Runs coroutines, delayed calls and tweens in a scene that is stepped by hand at 60 frames a
 * second, and checks what happened in which frame. The routines write to a shared journal as
 * text@frame, and taking the journal also empties it, so a check sees only what came since the
 * previous one. Tests start work on a component, step some frames and compare. The tween tests
 * look at values passed to callbacks or at the object's position and scale.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/flow/Scheduler.h"
#include "engine/flow/Tween.h"

using namespace Engine;

namespace {
constexpr double kFrame = 1.0 / 60.0;

// The journal outlives a single test, so SetUp has to clear it.
std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}
void Note(const std::string& s) { Journal().push_back(s + "@" + std::to_string(Time::frameCount())); }

class Sequencer : public Component {
public:
  // The wait also follows the last step, so "done" comes one full wait after it and not in the
  // same frame.
  Routine Steps(double wait, int count) {
    for (int i = 0; i < count; ++i) {
      Note("step" + std::to_string(i));
      co_await WaitForSeconds(wait);
    }
    Note("done");
  }
  Routine Outer() {
    Note("outer-begin");
    // Waiting on a started routine holds this one until the inner one has ended.
    co_await StartRoutine(Steps(0.025, 2));
    Note("outer-end");
  }
  Routine Instant() {
    Note("instant");
    co_return;
  }
  Routine WaitsForInstant() {
    co_await StartRoutine(Instant());
    Note("after-instant");
  }
  Routine Frames() {
    Note("f0");
    co_await NextFrame();
    Note("f1");
    co_await WaitForEndOfFrame();
    Note("eof");
    co_await WaitForSecondsRealtime(0.05);
    Note("real");
  }
  Routine Forever() {
    for (;;) co_await NextFrame();
  }
  Routine StartsASideSequence() {
    co_await WaitForSeconds(0.1);
    StartRoutine(Steps(0.1, 2), "side");
    co_await StartRoutine(Frames());
    Note("main-end");
  }
  // The handle is taken by value, so the coroutine keeps its own copy across the waits, and it can
  // tell when the object is gone.
  Routine DestroysOwnObjectLater(Handle<Object> self) {
    Note("before");
    co_await WaitForSeconds(0.1);
    Object::Destroy(self.Get());
    co_await WaitForSeconds(0.1);
    Note("never");  // the owner is gone by then
  }
};

class FlowTest : public ::testing::Test {
protected:
  void SetUp() override {
    Journal().clear();
    seq = Object::Create("seq")->AddComponent<Sequencer>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Step(kFrame);
  }
  std::vector<std::string> Take() {
    auto j = Journal();
    Journal().clear();
    return j;
  }
  Scene scene;
  // Not owned: the component dies with its object, so a test must not use this after destroying
  // that object.
  Sequencer* seq = nullptr;
};
}  // namespace

TEST_F(FlowTest, WaitOf25MillisecondsResumesOnTheSecondFrame) {
  Frames(1);
  // A routine runs up to its first wait inside StartRoutine, which is why step0 carries the
  // current frame, 1.
  seq->StartRoutine(seq->Steps(0.025, 3));
  Frames(6);
  // 0.025 s is 1.5 frames: every step lands two frames after the previous one.
  EXPECT_EQ(Take(), (std::vector<std::string>{"step0@1", "step1@3", "step2@5", "done@7"}));
}

// 0.2 * 60 = 12 and 2.4 * 60 = 144. Since 1/60 has no exact binary form, summed frame times can
// land a hair short of the target, and a strict comparison would then fire at 13 or 145.
TEST_F(FlowTest, ExactWaitsNeedNoExtraFrame) {
  // 0.2 s and 2.4 s are whole numbers of frames and must not slip by one.
  seq->Invoke("SaveBoardData", 0.2, [] { Note("save"); });
  seq->Invoke("LoadGameOver", 2.4, [] { Note("over"); });
  Frames(150);
  EXPECT_EQ(Take(), (std::vector<std::string>{"save@12", "over@144"}));
}

TEST_F(FlowTest, DelayedCallsCancelByNameAndEndWithTheirOwner) {
  // Both calls are due at frame 30, so only the name decides which of them is cancelled.
  seq->Invoke("EnbaleTouchAfterDelay", 0.5, [] { Note("touch"); });
  seq->Invoke("Other", 0.5, [] { Note("other"); });
  EXPECT_TRUE(seq->IsInvoking("EnbaleTouchAfterDelay"));
  seq->CancelInvoke("EnbaleTouchAfterDelay");
  EXPECT_FALSE(seq->IsInvoking("EnbaleTouchAfterDelay"));
  Frames(30);
  EXPECT_EQ(Take(), (std::vector<std::string>{"other@30"}));

  // Disabling does not cancel; destroying does.
  seq->Invoke("Again", 0.1, [] { Note("again"); });
  seq->SetEnabled(false);
  Frames(6);
  // "Again" was due at frame 36 and ran while the component was disabled. This one would be due at
  // 42, but its owner is destroyed first.
  seq->Invoke("Gone", 0.1, [] { Note("gone"); });
  Object::Destroy(seq->GetObject());
  Frames(10);
  EXPECT_EQ(Take(), (std::vector<std::string>{"again@36"}));
}

TEST_F(FlowTest, AWaitedSequenceResumesItsCallerWhenItEnds) {
  seq->StartRoutine(seq->Outer());
  Frames(6);
  // The caller resumes in frame 4, the same frame in which the inner routine ends, so nesting
  // costs no extra frame.
  EXPECT_EQ(Take(), (std::vector<std::string>{"outer-begin@0", "step0@0", "step1@2", "done@4", "outer-end@4"}));

  // A sequence that ends at once does not hold its caller back.
  seq->StartRoutine(seq->WaitsForInstant());
  EXPECT_EQ(Take(), (std::vector<std::string>{"instant@6", "after-instant@6"}));
}

TEST_F(FlowTest, NextFrameEndOfFrameAndRealTime) {
  Time::SetTimeScale(0.5f);
  seq->StartRoutine(seq->Frames());
  Frames(5);
  // 0.05 s of real time is 3 frames, from 1 to 4. Counted in time slowed to half, it would take 6
  // and end at frame 7.
  EXPECT_EQ(Take(), (std::vector<std::string>{"f0@0", "f1@1", "eof@1", "real@4"}));
}

TEST_F(FlowTest, StopByNameAndDestructionDuringASequence) {
  seq->StartRoutine(seq->Steps(0.1, 10), "PlaceObject");
  EXPECT_TRUE(seq->IsRoutineRunning("PlaceObject"));
  // A wait of 0.1 s is 6 frames, so step1 has run at 6 and step2, due at 12, is still waiting when
  // the routine is stopped.
  Frames(7);
  seq->StopRoutine("PlaceObject");
  EXPECT_FALSE(seq->IsRoutineRunning("PlaceObject"));
  Frames(20);
  EXPECT_EQ(Take(), (std::vector<std::string>{"step0@0", "step1@6"}));

  Handle<Object> self(seq->GetObject());
  seq->StartRoutine(seq->DestroysOwnObjectLater(self));
  // The routine starts at frame 27 and destroys its owner at 33, from inside its own body. It must
  // not be resumed after that, nor stay in the scheduler's count.
  Frames(30);
  EXPECT_FALSE(self);
  EXPECT_EQ(Take(), (std::vector<std::string>{"before@27"}));
  EXPECT_EQ(scene.GetScheduler().RunningCount(), 0u);
}

TEST_F(FlowTest, CompleteRunsASequenceToItsEndAtOnceWithWhatItWaitsFor) {
  Frames(1);
  seq->StartRoutine(seq->Outer(), "PlaceObject");
  seq->StartRoutine(seq->Steps(0.5, 3), "Other");
  // Drops the notes made while starting, so the next check shows only what CompleteRoutine ran.
  Take();
  // Between frames, as a focus notice comes: every remaining step runs now, in order.
  EXPECT_TRUE(seq->CompleteRoutine("PlaceObject"));
  // No frame passes, hence the same number on all three. The waits of the inner routine are
  // skipped along with those of the outer one.
  EXPECT_EQ(Take(), (std::vector<std::string>{"step1@1", "done@1", "outer-end@1"}));
  EXPECT_FALSE(seq->IsRoutineRunning("PlaceObject"));
  EXPECT_TRUE(seq->IsRoutineRunning("Other"));  // only the named one
  // A name that matches nothing counts as completed.
  EXPECT_TRUE(seq->CompleteRoutine("nothing by that name"));

  // A sequence it starts on the way is not its own: it runs on at its pace.
  seq->StopRoutine("Other");
  seq->StartRoutine(seq->StartsASideSequence(), "main");
  Take();
  EXPECT_TRUE(seq->CompleteRoutine("main"));
  // The step0 here is the side routine's opening note. Its next step is missing because only
  // awaited routines are hurried along; it follows 6 frames later, at 7.
  EXPECT_EQ(Take(), (std::vector<std::string>{"step0@1", "f0@1", "f1@1", "eof@1", "real@1", "main-end@1"}));
  EXPECT_TRUE(seq->IsRoutineRunning("side"));
  Frames(6);
  EXPECT_EQ(Take(), (std::vector<std::string>{"step1@7"}));

  // One that never ends gives back after a bounded number of steps, still running.
  seq->StartRoutine(seq->Forever(), "forever");
  EXPECT_FALSE(seq->CompleteRoutine("forever"));
  EXPECT_TRUE(seq->IsRoutineRunning("forever"));
  EXPECT_TRUE(Log::Contains("forever", LogLevel::Error));
}

TEST_F(FlowTest, AnExceptionEndsOnlyItsSequence) {
  struct Bad : Component {
    Routine Throws() {
      co_await NextFrame();
      throw std::runtime_error("broken step");
    }
  };
  auto* bad = seq->GetObject()->AddComponent<Bad>();
  bad->StartRoutine(bad->Throws());
  // This runs on the same object as the throwing routine, and its wait is exactly one frame, so
  // both are active when the exception comes.
  seq->StartRoutine(seq->Steps(kFrame, 2));
  Frames(4);
  EXPECT_TRUE(Log::Contains("broken step", LogLevel::Error));
  EXPECT_EQ(Take(), (std::vector<std::string>{"step0@0", "step1@1", "done@2"}));
}

// --- tweens ---

namespace {
// Progress is 0 at the start value and 1 at the end value, and it may leave that range on the way.
struct EaseCase {
  Ease ease;
  // progress after 3, 6 and 12 frames of a 12-frame (0.2 s) tween
  float at3, at6, at12;
};
// The curve passes its target and comes back: at t = 0.5 it is already about 1.088. BackIn mirrors
// it and dips to about -0.088 at the same point.
float BackOut(float t) {
  const float s = 1.70158f, u = t - 1;
  return 1 + u * u * ((s + 1) * u + s);
}
float BackIn(float t) {
  const float s = 1.70158f;
  return t * t * ((s + 1) * t - s);
}
}  // namespace

TEST_F(FlowTest, TweenValuesFollowEachEasingFrameByFrame) {
  // OutExpo follows 1 - 2^(-10t), which ends at about 0.999 and not at 1, so its last value is
  // near 199.9.
  const EaseCase cases[] = {
      {Ease::Linear, 0.25f, 0.5f, 1.0f},
      {Ease::OutExpo, 1 - std::pow(2.f, -2.5f), 1 - std::pow(2.f, -5.f), 1 - std::pow(2.f, -10.f)},
      {Ease::InBack, BackIn(0.25f), BackIn(0.5f), 1.0f},
      {Ease::OutBack, BackOut(0.25f), BackOut(0.5f), 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(EaseName(c.ease));
    std::vector<float> seen;
    bool completed = false;
    Tween::Value(seq, 100, 200, 0.2, [&](float v) { seen.push_back(v); })
        .SetEase(c.ease)
        .OnComplete([&] { completed = true; });
    // Two frames more than the tween needs, to show that no value is reported after the twelfth.
    Frames(14);
    ASSERT_EQ(seen.size(), 12u);
    EXPECT_NEAR(seen[2], 100 + 100 * c.at3, 1e-3);
    EXPECT_NEAR(seen[5], 100 + 100 * c.at6, 1e-3);
    EXPECT_NEAR(seen[11], 100 + 100 * c.at12, 1e-3);
    EXPECT_TRUE(completed);
  }
}

TEST_F(FlowTest, MovesScalesDelaysAndTheirControls) {
  Object* panel = seq->GetObject();
  panel->SetLocalPosition({50, 10, 0});
  // Slide in from x = -600 back to where it was: only x moves.
  Tween::MoveLocalXFrom(panel, -600, 0.35).SetEase(Ease::OutBack);
  // The start value is applied at once, before a frame has run, so the panel is not drawn at its
  // old place first.
  EXPECT_FLOAT_EQ(panel->LocalPosition().x, -600);
  Frames(21);
  EXPECT_NEAR(panel->LocalPosition().x, 50, 1e-3);
  EXPECT_FLOAT_EQ(panel->LocalPosition().y, 10);

  // Scale x and y to 0 after a delay, z untouched, default ease.
  panel->SetLocalScale({1, 1, 1});
  auto t = Tween::Scale(panel, {0, 0, 5}, 0.5, AxesXY).SetDelay(0.1);
  Frames(6);
  EXPECT_FLOAT_EQ(panel->LocalScale().x, 1);  // still in its delay
  Frames(30);
  // The default ease stops 2^-10, about 0.001, short of zero. The 5 given for z is ignored because
  // only x and y are selected.
  EXPECT_NEAR(panel->LocalScale().x, std::pow(2.f, -10.f), 1e-5);
  EXPECT_FLOAT_EQ(panel->LocalScale().z, 1);
  EXPECT_FALSE(t.IsRunning());

  // Pause keeps the progress; stop ends without the completion call.
  float last = -1;
  bool completed = false;
  Tween::Value(seq, 0, 60, 1.0, [&](float v) { last = v; }).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
  Frames(30);
  EXPECT_NEAR(last, 30, 1e-3);
  // The tween was started on the component, yet pausing by its object reaches it. After the idle
  // 30 frames it goes on from 30, and 15 more bring it to 45.
  Tween::Pause(panel);
  Frames(30);
  EXPECT_NEAR(last, 30, 1e-3);
  Tween::Resume(panel);
  Frames(15);
  EXPECT_NEAR(last, 45, 1e-3);
  Tween::Stop(panel);
  Frames(30);
  EXPECT_NEAR(last, 45, 1e-3);
  EXPECT_FALSE(completed);
  EXPECT_EQ(Tween::Count(), 0u);
}

TEST_F(FlowTest, RealtimeTweensIgnoreTheTimeScaleAndDeadTargetsEndQuietly) {
  Object* a = Object::Create("a");
  Object* b = Object::Create("b");
  Time::SetTimeScale(0.5f);
  Tween::MoveLocalX(a, 60, 1.0).SetEase(Ease::Linear).SetRealtime();
  Tween::MoveLocalX(b, 60, 1.0).SetEase(Ease::Linear);
  // Half a second of real time moves a to 30, while b has seen only a quarter of a second and
  // stands at 15.
  Frames(30);
  EXPECT_NEAR(a->LocalPosition().x, 30, 1e-3);
  EXPECT_NEAR(b->LocalPosition().x, 15, 1e-3);

  bool completed = false;
  Tween::Scale(b, {2, 2, 2}, 0.1).OnComplete([&] { completed = true; });
  // Destroying the target ends its tweens without the completion call, while the tween on the
  // other object carries on to 60.
  Object::Destroy(b);
  Frames(30);
  EXPECT_FALSE(completed);
  EXPECT_NEAR(a->LocalPosition().x, 60, 1e-3);
}

TEST_F(FlowTest, ATweenPausedOrCancelledByItsRefLeavesTheObjectsOtherTweensAlone) {
  Object* panel = seq->GetObject();
  panel->SetLocalPosition({0, 0, 0});
  float last = -1;
  bool completed = false;
  TweenRef ramp = Tween::Value(seq, 0, 60, 1.0, [&](float v) { last = v; }).SetEase(Ease::Linear).OnComplete([&] {
    completed = true;
  });
  Tween::MoveLocalX(panel, 60, 1.0).SetEase(Ease::Linear);
  // After 30 frames both tweens stand at 30. The slide gains 15 more while the ramp is paused, and
  // the last 30 frames take the ramp to 60.
  Frames(30);
  ramp.Pause();
  EXPECT_TRUE(ramp.IsPaused());
  Frames(15);
  EXPECT_NEAR(last, 30, 1e-3);
  EXPECT_NEAR(panel->LocalPosition().x, 45, 1e-3);  // the slide beside it goes on
  ramp.Resume();
  Frames(30);
  EXPECT_NEAR(last, 60, 1e-3);
  EXPECT_TRUE(completed);
  EXPECT_FALSE(ramp.IsPaused());  // an ended tween is neither running nor paused

  TweenRef again = Tween::Value(seq, 0, 60, 1.0, [&](float v) { last = v; });
  Tween::MoveLocalX(panel, 0, 1.0);
  again.Cancel();
  Frames(60);
  // The tolerance is wide because the default ease leaves 60 / 1024, about 0.06, of the distance
  // uncovered.
  EXPECT_NEAR(panel->LocalPosition().x, 0, 0.1);
  EXPECT_NEAR(last, 60, 1e-3);  // the cancelled ramp never reported again
}
