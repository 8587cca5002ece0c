#include "platform/sdl/FramePacer.h"

#include <cmath>
#include <cstdlib>

namespace Platform::Sdl {
namespace {
// A frame held by vsync lasts a whole refresh; one this much shorter was not held.
constexpr double kHeldShare = 0.92;
constexpr int kShortFramesToDistrust = 30;
// With vsync trusted, the pacer's own floor for a frame: short of a period, so it never delays a
// frame that vsync has already held.
constexpr double kVsyncFloorShare = 0.85;
}  // namespace

void FramePacer::SetTargetFrameRate(int fps) {
  if (fps <= 0 || fps > 1000) fps = kDefaultFrameRate;
  if (fps == fps_) return;
  fps_ = fps;
  period_ = 1.0 / fps;
  Decide();
}

void FramePacer::SetVsync(bool on, int refreshHz) {
  vsync_ = on;
  refreshHz_ = refreshHz;
  vsyncFailed_ = false;
  shortFrames_ = 0;
  Decide();
}

void FramePacer::Decide() {
  // Vsync alone paces the loop only when the display runs at about the rate the game asks for;
  // otherwise (a 144 Hz display, a game at 30 fps, no vsync) the pacer keeps the schedule.
  const bool vsyncMatches = vsync_ && !vsyncFailed_ && (refreshHz_ <= 0 || std::abs(refreshHz_ - fps_) <= 2);
  sleeping_ = !vsyncMatches;
}

double FramePacer::BeginFrame(double now) {
  if (!started_) {
    started_ = true;
    last_ = now;
    scheduled_ = now;
    return period_;
  }
  double delta = now - last_;
  last_ = now;
  if (!std::isfinite(delta) || delta < 0) delta = 0;
  if (!sleeping_ && presented_) {
    shortFrames_ = delta < kHeldShare * period_ ? shortFrames_ + 1 : 0;
    if (shortFrames_ >= kShortFramesToDistrust) {
      vsyncFailed_ = true;
      Decide();
    }
  }
  // A fixed schedule, so that sleeps rounded to whole milliseconds do not add up; after a stall
  // (or a clock that jumped) it starts afresh rather than rushing to catch up.
  scheduled_ += period_;
  if (now > scheduled_ + period_ || scheduled_ > now + period_) scheduled_ = now;
  return delta > kMaxDelta ? kMaxDelta : delta;
}

double FramePacer::SleepFor(double now) const {
  if (!started_) return 0;
  const double until = (!sleeping_ && presented_) ? last_ + kVsyncFloorShare * period_ : scheduled_ + period_;
  const double wait = until - now;
  return wait > 0 ? wait : 0;
}

}  // namespace Platform::Sdl
