// The time bar of the timer mode and the reasons that hold the play still.
//
// The countdown is linear: the bar's width is always 555 × the time left / the full time, a bonus
// adds its seconds to what is left, and the bar reaches 0 when the time does. It is a tween of its
// own, stopped and paused by its handle, so the screen's other tweens never stop or pause it, and
// it never touches theirs.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/data/Localization.h"
#include "engine/ui/Image.h"
#include "game/gameplay/GamePlay.h"

namespace Zorvik::Plenthor {

namespace {
constexpr float kRedAtOrBelow = 150;
constexpr double kDefaultTotal = 120;

bool TimerMode() { return GamePlay::GamePlayMode == GameMode::timer; }

// "1:05": minutes and seconds, the way a countdown reads.
std::string ClockText(int seconds) {
  const int s = std::max(0, seconds);
  const int rest = s % 60;
  return std::to_string(s / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}
}  // namespace

void GamePlay::SetTimer(int timerToIncrease) {
  if (!TimerMode()) return;
  StopCountdown();
  const double total = TotalTimerValue;
  ShowTime(std::clamp(timeLeft_ + timerToIncrease, 0.0, total));
  // No clock runs behind an ending: the bar shows the time, and the next game starts it.
  if (!gameEnding_) StartCountdown();
}

void GamePlay::RestartTimer(int _timerValue) {
  if (!TimerMode()) return;
  StopCountdown();
  if (_timerValue < 0 || _timerValue > TotalTimerValue)
    Engine::Log::Error("GamePlay: the time " + std::to_string(_timerValue) + " s is outside 0 to " +
                       std::to_string(TotalTimerValue) + " s; it is clamped");
  timeLeft_ = std::clamp(_timerValue, 0, TotalTimerValue);
  SetTimer(0);
}

void GamePlay::resettime() {
  if (!TimerMode()) return;
  // A new game starts from a full bar, whatever the last one left.
  timeLeft_ = TotalTimerValue;
  SetTimer(0);
}

void GamePlay::StartCountdown() {
  const double seconds = timeLeft_;
  countdown_ = Engine::Tween::Value(this, static_cast<float>(seconds), 0.0f, seconds, [this](float left) { ShowTime(left); })
                   .SetEase(Engine::Ease::Linear)
                   .OnComplete([this] {
                     ShowTime(0);
                     OnBarCompelete();
                   });
  ApplyPause();
}

void GamePlay::StopCountdown() { countdown_.Cancel(); }

void GamePlay::ShowTime(double secondsLeft) {
  timeLeft_ = std::max(0.0, secondsLeft);
  // Rounded up: the label reads 0 only once the time is out, and a game stored with a fraction of
  // a second left resumes with that second rather than ending at once.
  TimerValue = static_cast<int>(std::ceil(timeLeft_ - 1e-6));
  const double total = TotalTimerValue > 0 ? TotalTimerValue : kDefaultTotal;
  BarProgress(static_cast<float>(kTimerBarWidth * timeLeft_ / total));
  if (Engine::Text* label = txtTimer.Get()) label->SetText(ClockText(TimerValue));
}

void GamePlay::BarProgress(float progress) {
  const float width = std::clamp(progress, 0.0f, kTimerBarWidth);
  if (Engine::Image* image = barImage_.Get()) image->SetColor(width > kRedAtOrBelow ? TimerGreen : TimerRed);
  if (Engine::Object* bar = Timer.Get()) bar->SetSizeDelta({width, bar->SizeDelta().y});
}

void GamePlay::OnBarCompelete() {
  if (!TimerMode()) return;
  EndGame(Engine::Localization::Text("TipsTimeOut"));
}

// --- pausing the play ---

void GamePlay::TogglePauseGame(PauseReason reason, bool paused) {
  if (pauses_.Holds(reason) == paused) return;
  pauses_.Set(reason, paused);
  Engine::Log::Info(std::string("GamePlay: ") + PauseReasons::Name(reason) + (paused ? " holds the play" : " ended"));
  ApplyPause();
}

void GamePlay::ApplyPause() {
  if (pauses_.Any())
    countdown_.Pause();
  else
    countdown_.Resume();
}

void GamePlay::OnApplicationFocus(bool hasFocus) { TogglePauseGame(PauseReason::NoFocus, !hasFocus); }

void GamePlay::OnApplicationPause(bool paused) { TogglePauseGame(PauseReason::AppPaused, paused); }

}  // namespace Zorvik::Plenthor
