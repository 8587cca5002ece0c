#pragma once
// The tween facility's easings, each mapping progress t in [0, 1] to the fraction of the way covered.
//   Linear      t
//   OutExpo     1 − 2^(−10·t)                       (the default; ends at 0.999..., exactly as written)
//   InBack      t²·((s + 1)·t − s)                  s = 1.70158: draws back, then leaves faster and faster
//   OutBack     1 + (t − 1)²·((s + 1)·(t − 1) + s)  overshoots slightly, then settles
namespace Engine {

enum class Ease { Linear, OutExpo, InBack, OutBack };

constexpr float kBackOvershoot = 1.70158f;

float EaseValue(Ease ease, float t);
const char* EaseName(Ease ease);

}  // namespace Engine
