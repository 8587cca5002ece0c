/*
 * Steps a Scene at a fixed 1/60 s and checks what an Animator makes of its clips: poses, events,
 * the finish signal and the playback state. Clips hold tracks, which address objects by a path
 * relative to the animator's object and turn a time into a value. Play selects a state and sets
 * its first pose, and each later frame advances the time and applies the tracks. Expected values
 * follow from frame counts, so 30 frames are 0.5 s.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/media/Animator.h"
#include "engine/ui/Graphic.h"

using namespace Engine;

namespace {
constexpr double kFrame = 1.0 / 60.0;
constexpr float kTol = 1e-4f;

// Settings (animator) / Panel (graphic) / Content, as the settings menus are built.
class MediaAnimatorTest : public ::testing::Test {
protected:
  void SetUp() override {
    root = Object::Create("Settings");
    panel = Object::Create("Panel", root);
    content = Object::Create("Content", panel);
    graphic = panel->AddComponent<Graphic>();
    animator = root->AddComponent<Animator>();
    // Slides in from the left and fades in over 0.5 s; the content pops to twice its size halfway.
    AnimationClip open = AnimationClip::Combine(
        "Open-Settings", {AnimationClip::SlideX("", "Panel", -600, 0, 0.5f), AnimationClip::Fade("", "Panel", 0, 1, 0.5f)});
    // The scale rises from 1 to 2 in 0.25 s and falls back, so at 0.1 s it is 1 + 0.1 / 0.25 =
    // 1.4.
    open.AddTrack(AnimationTrack("Panel/Content", AnimationTrack::Property::Scale, {{0, 1}, {0.25f, 2}, {0.5f, 1}}));
    animator->AddClip(open);
    animator->AddClip(AnimationClip::SlideX("Close-Settings", "Panel", 0, -600, 0.25f));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Step(kFrame);
  }
  // As a member, the scene exists before SetUp creates the objects. The pointers below are plain
  // references that the fixture never deletes.
  Scene scene;
  Object* root = nullptr;
  Object* panel = nullptr;
  Object* content = nullptr;
  Graphic* graphic = nullptr;
  Animator* animator = nullptr;
};
}  // namespace

TEST(MediaAnimationTrack, EvaluatesBetweenAndBeyondKeys) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Given out of order and with a broken key: sorted, the broken one dropped.
  AnimationTrack linear("", AnimationTrack::Property::Custom, {{1, 10}, {0, 0}, {nan, 99}, {2, 0}});
  // Smoothing uses 3t² - 2t³: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625, so between 0 and 10
  // the value is 1.5625.
  AnimationTrack smooth("", AnimationTrack::Property::Custom, {{0, 0}, {1, 10}}, /*smoothStep=*/true);
  // Two keys at the same time make a jump. At exactly 0.5 the later key already counts, so the
  // value is 1.
  AnimationTrack step("", AnimationTrack::Property::Custom, {{0, 0}, {0.5f, 0}, {0.5f, 1}});
  struct Case {
    const AnimationTrack* track;
    float time, expected;
  };
  // Times before the first or after the last key hold that key's value instead of extrapolating,
  // and a NaN time gives 0 rather than spreading into the pose.
  const Case cases[] = {
      {&linear, -1, 0},     {&linear, 0.25f, 2.5f}, {&linear, 1, 10},   {&linear, 1.5f, 5},
      {&linear, 3, 0},      {&linear, nan, 0},      {&smooth, 0.25f, 1.5625f}, {&smooth, 0.5f, 5},
      {&step, 0.49f, 0},    {&step, 0.5f, 1},       {&step, 0.75f, 1},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.track->Evaluate(c.time), c.expected, 1e-5f) << c.time;
  EXPECT_EQ(linear.keys.size(), 4u - 1);
  // A track without keys evaluates to 0.
  EXPECT_FLOAT_EQ(AnimationTrack().Evaluate(1), 0.0f);
}

TEST(MediaAnimationClip, CombineTakesTheLongestPartAndUnsetLengthFollowsTheContent) {
  AnimationClip a = AnimationClip::SlideX("a", "", 0, 1, 0.35f);
  AnimationClip b = AnimationClip::Fade("b", "", 0, 1, 0.5f);
  AnimationClip both = AnimationClip::Combine("both", {a, b});
  EXPECT_EQ(both.name, "both");
  EXPECT_EQ(both.tracks.size(), 2u);
  EXPECT_FLOAT_EQ(both.length, 0.5f);

  // A length of 0 means unset. Normalize then takes the latest content: the event at 0.7 s lies
  // after the last key at 0.4 s.
  AnimationClip unset("unset", 0);
  unset.AddTrack(AnimationTrack("", AnimationTrack::Property::AnchoredY, {{0, 0}, {0.4f, 1}}));
  unset.AddEvent(0.7f, [] {});
  unset.Normalize();
  EXPECT_FLOAT_EQ(unset.length, 0.7f);
  // A negative length is clamped to 0.
  EXPECT_FLOAT_EQ(AnimationClip::SlideX("bad", "", 0, 1, -2).length, 0.0f);
}

TEST_F(MediaAnimatorTest, InterpolatesEveryTrackAtTheFramesItReaches) {
  struct Pose {
    int frame;
    float x, alpha, scale;
  };
  const Pose poses[] = {
      {0, -600, 0, 1},        // Play sets the first pose at once
      {6, -480, 0.2f, 1.4f},  // 0.1 s
      {15, -300, 0.5f, 2},    // 0.25 s
      {24, -120, 0.8f, 1.4f},
      {30, 0, 1, 1},  // the end
      {45, 0, 1, 1},  // and it stays there
  };
  // The clip animates only x, so 123 is replaced by the first pose while y must stay at 40
  // throughout.
  panel->SetAnchoredPosition({123, 40});
  animator->Play("Open-Settings");
  int frame = 0;
  for (const Pose& p : poses) {
    // Pose frames are counted from Play, so only the difference to the previous pose is stepped.
    Frames(p.frame - frame);
    frame = p.frame;
    EXPECT_NEAR(panel->AnchoredPosition().x, p.x, kTol) << "frame " << p.frame;
    EXPECT_FLOAT_EQ(panel->AnchoredPosition().y, 40) << "frame " << p.frame;
    EXPECT_NEAR(graphic->GetColor().a, p.alpha, kTol) << "frame " << p.frame;
    EXPECT_NEAR(content->LocalScale().x, p.scale, kTol) << "frame " << p.frame;
    EXPECT_NEAR(content->LocalScale().y, p.scale, kTol) << "frame " << p.frame;
  }
}

TEST_F(MediaAnimatorTest, EventsFireOnceAndTheEndIsRaisedOnce) {
  std::vector<std::string> journal;
  auto note = [&journal](const std::string& what) {
    journal.push_back(what + "@" + std::to_string(Time::frameCount()));
  };
  AnimationClip clip = AnimationClip::SlideY("Pulse", "Panel", 0, 50, 0.5f);
  // Added out of order on purpose of the check below: they must fire by time, not in the order
  // they were added.
  clip.AddEvent(0.5f, [&] { note("end"); }).AddEvent(0, [&] { note("start"); }).AddEvent(0.25f, [&] { note("half"); });
  animator->AddClip(clip);
  animator->onStateFinished.Subscribe([&](const std::string& state) { note("finished " + state); });

  // Play does not fire the event at time 0 itself. It comes with the first step, hence "start@1"
  // in the journal.
  animator->Play("Pulse");
  EXPECT_TRUE(animator->IsPlaying());
  EXPECT_EQ(animator->CurrentState(), "Pulse");
  Frames(15);
  EXPECT_NEAR(animator->NormalizedTime(), 0.5f, kTol);
  Frames(14);
  EXPECT_TRUE(animator->IsPlaying());
  // Runs on to frame 60, well past the end at frame 30, so an event or finish signal raised twice
  // would show up in the journal.
  Frames(31);
  EXPECT_EQ(journal, (std::vector<std::string>{"start@1", "half@15", "end@30", "finished Pulse@30"}));
  // A finished state remains the current one, at normalized time 1 and with its last pose held.
  EXPECT_FALSE(animator->IsPlaying());
  EXPECT_EQ(animator->CurrentState(), "Pulse");
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.0f);
  EXPECT_FLOAT_EQ(panel->AnchoredPosition().y, 50);
}

TEST_F(MediaAnimatorTest, FinishingCanPlayTheNextState) {
  std::vector<std::string> finished;
  animator->onStateFinished.Subscribe([&](const std::string& state) {
    finished.push_back(state);
    // Play is called from inside the finish signal, so the animator must not overwrite the new
    // state once the listener returns.
    if (state == "Open-Settings") animator->Play("Close-Settings");
  });
  animator->Play("Open-Settings");
  Frames(30);
  EXPECT_EQ(animator->CurrentState(), "Close-Settings");
  // The new state begins at its own first pose, x = 0, in the very frame the old one ended.
  EXPECT_FLOAT_EQ(panel->AnchoredPosition().x, 0);
  Frames(15);  // 0.25 s of closing
  EXPECT_EQ(finished, (std::vector<std::string>{"Open-Settings", "Close-Settings"}));
  EXPECT_FLOAT_EQ(panel->AnchoredPosition().x, -600);
}

TEST_F(MediaAnimatorTest, LoopingStateRepeatsItsEventsAndNeverFinishes) {
  std::vector<std::int64_t> frames;
  int finished = 0;
  AnimationClip spin = AnimationClip::Scale("Spin", "", 1, 2, 0.25f);
  spin.loop = true;
  spin.AddEvent(0.1f, [&] { frames.push_back(Time::frameCount()); });
  animator->AddClip(spin);
  animator->onStateFinished.Subscribe([&](const std::string&) { ++finished; });
  animator->Play("Spin");
  Frames(40);
  // A pass of 0.25 s takes 15 frames and the event at 0.1 s falls on frame 6, so it repeats at 6,
  // 21 and 36.
  EXPECT_EQ(frames, (std::vector<std::int64_t>{6, 21, 36}));
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(animator->IsPlaying());
  // Normalized time keeps counting passes instead of wrapping: 40 frames are 2 full passes and 10
  // of 15 frames, about 2.67.
  EXPECT_NEAR(animator->NormalizedTime(), 40.0f / 15.0f, kTol);
  EXPECT_NEAR(root->LocalScale().x, 1 + 10.0f / 15.0f, kTol);  // 10 frames into the third pass
}

TEST_F(MediaAnimatorTest, UnknownStateIsLoggedAndChangesNothing) {
  animator->Play("Open-Settings");
  Frames(15);
  animator->Play("Open-Setings");
  EXPECT_TRUE(Log::Contains("no state \"Open-Setings\"", LogLevel::Error));
  EXPECT_EQ(animator->CurrentState(), "Open-Settings");
  EXPECT_NEAR(animator->NormalizedTime(), 0.5f, kTol);
  // Together with the 15 frames before the failed Play this makes 30, so the running state lost no
  // time.
  Frames(15);
  EXPECT_FALSE(animator->IsPlaying());

  // An animator without clips stays without a current state after an unknown name.
  Animator* idle = Object::Create("Idle")->AddComponent<Animator>();
  idle->Play("Anything");
  EXPECT_EQ(idle->CurrentState(), "");
  EXPECT_FALSE(idle->IsPlaying());
}

TEST_F(MediaAnimatorTest, TracksOnMissingObjectsAreSkipped) {
  AnimationClip clip = AnimationClip::Combine("Partly", {AnimationClip::SlideX("", "Panel/Gone", 0, 10, 0.2f),
                                                         AnimationClip::Fade("", "Nowhere", 0, 1, 0.2f),
                                                         AnimationClip::SlideY("", "Panel", 0, 10, 0.2f)});
  // Its last key at 1 s does not stretch the clip beyond the 0.2 s taken from the combined parts,
  // so 12 frames are enough to finish.
  clip.AddTrack(AnimationTrack("Panel/Content", AnimationTrack::Property::Alpha, {{0, 0}, {1, 1}}));  // no graphic there
  animator->AddClip(clip);
  int finished = 0;
  animator->onStateFinished.Subscribe([&](const std::string&) { ++finished; });
  animator->Play("Partly");
  Frames(12);
  EXPECT_FLOAT_EQ(panel->AnchoredPosition().y, 10);
  EXPECT_FLOAT_EQ(panel->AnchoredPosition().x, 0);
  EXPECT_EQ(finished, 1);
}

TEST_F(MediaAnimatorTest, DeactivatedAnimatorWaitsAndCarriesOn) {
  animator->Play("Open-Settings");
  Frames(10);
  const float x = panel->AnchoredPosition().x;
  root->SetActive(false);
  // Inactive frames do not count: 10 before and 19 after make 29, one short of the end.
  Frames(20);
  EXPECT_FLOAT_EQ(panel->AnchoredPosition().x, x);
  EXPECT_TRUE(animator->IsPlaying());
  root->SetActive(true);
  Frames(19);
  EXPECT_TRUE(animator->IsPlaying());
  Frames(1);  // 30 active frames in all
  EXPECT_FALSE(animator->IsPlaying());
  EXPECT_FLOAT_EQ(panel->AnchoredPosition().x, 0);
}

TEST_F(MediaAnimatorTest, ScaledClockByDefaultRealTimeOnRequest) {
  Object* other = Object::Create("Other");
  // Both hierarchies have a "Panel", and each animator must find the one below its own object.
  Object::Create("Panel", other);
  Animator* realtime = other->AddComponent<Animator>();
  realtime->useUnscaledTime = true;
  realtime->AddClip(AnimationClip::SlideX("Open-Settings", "Panel", -600, 0, 0.5f));
  Time::SetTimeScale(0);  // the game paused
  animator->Play("Open-Settings");
  realtime->Play("Open-Settings");
  // At time scale 0 the default clock stands still, while the unscaled one advances 0.25 s, half
  // of the clip.
  Frames(15);
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0);
  EXPECT_NEAR(realtime->NormalizedTime(), 0.5f, kTol);
  EXPECT_NEAR(other->Find("Panel")->AnchoredPosition().x, -300, kTol);
}

TEST_F(MediaAnimatorTest, ActiveTrackShowsAndHides) {
  // The target starts out inactive, so its path must still resolve. The animator keeps running
  // because it sits on the active root.
  content->SetActive(false);
  AnimationClip clip("Reveal", 0.5f);
  clip.AddTrack(AnimationTrack("Panel/Content", AnimationTrack::Property::Active, {{0, 0}, {0.2f, 0}, {0.2f, 1}}));
  animator->AddClip(clip);
  animator->Play("Reveal");
  // The jump is due at 0.2 s, which is frame 12. Checking frames 11 and 13 keeps the result
  // independent of rounding right at the key.
  Frames(11);
  EXPECT_FALSE(content->ActiveSelf());
  Frames(2);
  EXPECT_TRUE(content->ActiveSelf());
}

TEST_F(MediaAnimatorTest, CopyHasTheStatesButNotThePlaybackOrTheListeners) {
  int finished = 0;
  animator->onStateFinished.Subscribe([&](const std::string&) { ++finished; });
  animator->Play("Open-Settings");
  Frames(10);
  Object* copy = Object::Instantiate(root);
  auto* copied = copy->GetComponent<Animator>();
  ASSERT_NE(copied, nullptr);
  EXPECT_FALSE(copied->IsPlaying());
  EXPECT_EQ(copied->CurrentState(), "");
  EXPECT_TRUE(copied->HasState("Close-Settings"));
  copied->Play("Close-Settings");
  // Both animators finish within these frames: the copy after 15, the original at its 30th. Yet
  // the listener counts one end, since it was not copied.
  Frames(20);
  EXPECT_FLOAT_EQ(copy->Find("Panel")->AnchoredPosition().x, -600);  // its own panel
  EXPECT_FLOAT_EQ(panel->AnchoredPosition().x, 0);
  EXPECT_EQ(finished, 1);  // the original's end only
}
