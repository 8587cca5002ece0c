#include <gtest/gtest.h>

#include "platform/sdl/FramePacer.h"

namespace Platform::Sdl {
namespace {

constexpr double kPeriod = 1.0 / 60.0;

// Runs frames on made-up times: each frame does `work` seconds, then sleeps as told (a sleep of
// whole milliseconds, as SDL_Delay does), or is held `held` seconds by a swap. Returns the loop time.
double RunFrames(FramePacer& p, int frames, double work, double held = 0, bool presented = true) {
  double now = 0;
  for (int i = 0; i < frames; ++i) {
    p.BeginFrame(now);
    now += work;
    if (presented) now += held;
    p.FramePresented(presented);
    const double wait = p.SleepFor(now);
    EXPECT_GE(wait, 0);
    now += static_cast<int>(wait * 1000) / 1000.0;
  }
  return now;
}

TEST(SdlFramePacer, WithoutVsyncItSleepsToAFixedScheduleOfTheTargetRate) {
  FramePacer p;
  EXPECT_TRUE(p.Sleeping());
  // 600 frames of 2 ms of work take 10 s (within a frame), not 600 × (2 ms + a truncated sleep).
  EXPECT_NEAR(RunFrames(p, 600, 0.002), 10.0, kPeriod);
  FramePacer slow;
  slow.SetTargetFrameRate(30);
  EXPECT_NEAR(RunFrames(slow, 300, 0.002), 10.0, 1.0 / 30);
  FramePacer unset;
  unset.SetTargetFrameRate(-1);  // the game never set it: 60
  EXPECT_DOUBLE_EQ(unset.Period(), kPeriod);
}

TEST(SdlFramePacer, TheDeltaIsTheRealElapsedTimeClampedToATenthOfASecond) {
  FramePacer p;
  EXPECT_DOUBLE_EQ(p.BeginFrame(100.0), kPeriod);  // the first frame has nothing to measure
  EXPECT_NEAR(p.BeginFrame(100.02), 0.02, 1e-9);
  EXPECT_DOUBLE_EQ(p.BeginFrame(103.0), FramePacer::kMaxDelta);  // a stall
  // After the stall the schedule starts afresh: the next frame is due one period on, not at once.
  EXPECT_NEAR(p.SleepFor(103.001), kPeriod - 0.001, 1e-9);
  EXPECT_DOUBLE_EQ(p.BeginFrame(102.0), 0.0);  // a clock that went back
}

TEST(SdlFramePacer, VsyncAtTheGamesRateHoldsTheFramesAndThePacerStaysOutOfTheWay) {
  FramePacer p;
  p.SetVsync(true, 60);
  EXPECT_FALSE(p.Sleeping());
  // Every swap waits for the next refresh: nothing is left to sleep.
  double now = 0;
  for (int i = 0; i < 120; ++i) {
    p.BeginFrame(now);
    now += kPeriod;  // work and the held swap
    p.FramePresented(true);
    EXPECT_DOUBLE_EQ(p.SleepFor(now), 0.0);
  }
  EXPECT_FALSE(p.Sleeping());
  // A frame that presented nothing was held by nothing: it sleeps.
  p.BeginFrame(now);
  p.FramePresented(false);
  EXPECT_GT(p.SleepFor(now + 0.001), 0.01);
}

TEST(SdlFramePacer, VsyncThatDoesNotHoldNeverSpinsAndIsSoonDistrusted) {
  FramePacer p;
  p.SetVsync(true, 60);
  // Swaps that return at once: the floor keeps frames near the period from the first one on...
  const double first = RunFrames(p, 40, 0.001);
  EXPECT_GT(first, 40 * 0.8 * kPeriod);
  // ...and after a run of them the pacer keeps the schedule itself.
  EXPECT_TRUE(p.Sleeping());
}

TEST(SdlFramePacer, VsyncAtAnotherRateThanTheGamesLeavesThePacingToTheSchedule) {
  FramePacer fast;
  fast.SetVsync(true, 144);
  EXPECT_TRUE(fast.Sleeping());
  FramePacer half;
  half.SetVsync(true, 60);
  half.SetTargetFrameRate(30);
  EXPECT_TRUE(half.Sleeping());
  // 30 fps on a 60 Hz display whose swap holds each frame to the next refresh: still 30 fps.
  EXPECT_NEAR(RunFrames(half, 300, 0.002, 0.01), 10.0, 1.0 / 30);
}

}  // namespace
}  // namespace Platform::Sdl
