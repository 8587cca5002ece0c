#pragma once
// The frame loop's clock and pacing, apart from SDL so that it can be checked with made-up times.
// Each frame gets the real time elapsed since the previous one (never more than 0.1 s, so a stall
// does not throw the game forward). Between frames the loop sleeps until the next frame is due on
// a fixed schedule. When vsync holds frames at the game's rate the swap does the waiting: the
// pacer then only sleeps to a little short of a period after the frame's start (which a held frame
// has already passed), so that a vsync that does not really hold still cannot make the loop spin;
// after a run of such short frames it stops trusting vsync and keeps the schedule itself. A frame
// that presented no picture was not held by anything and always sleeps. Never a busy wait.
namespace Platform::Sdl {

class FramePacer {
public:
  static constexpr double kMaxDelta = 0.1;
  static constexpr int kDefaultFrameRate = 60;

  // fps ≤ 0 (or absurd) means the default. Cheap: called every frame with Time::targetFrameRate().
  void SetTargetFrameRate(int fps);
  double Period() const { return period_; }
  // Vsync is on and the display refreshes at `refreshHz` (0: unknown).
  void SetVsync(bool on, int refreshHz);
  // True when the pacer keeps the schedule itself rather than leaving it to vsync.
  bool Sleeping() const { return sleeping_; }

  // At the start of a frame, `now` in seconds: the frame's delta.
  double BeginFrame(double now);
  // At the end of a frame: whether a picture was presented (swapped) in it.
  void FramePresented(bool presented) { presented_ = presented; }
  // Then: seconds to sleep before the next frame (0: go on now).
  double SleepFor(double now) const;

private:
  void Decide();

  double period_ = 1.0 / kDefaultFrameRate;
  int fps_ = kDefaultFrameRate;
  bool vsync_ = false;
  int refreshHz_ = 0;
  bool sleeping_ = true;
  bool vsyncFailed_ = false;
  bool started_ = false;
  bool presented_ = true;
  double last_ = 0;       // when the current frame started
  double scheduled_ = 0;  // when the current frame was due to start
  int shortFrames_ = 0;   // presented frames in a row that vsync did not hold
};

}  // namespace Platform::Sdl
