// One frame of the engine under a play-screen-sized load: 2,000 objects in a tree, 200 tweens
// running and 100 sequences waiting in loops. See docs/performance.md for the recorded figure.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/flow/Scheduler.h"
#include "engine/flow/Tween.h"

using namespace Engine;

namespace {
constexpr double kFrame = 1.0 / 60.0;

class Ticker : public Component {
public:
  void Update() override { ++ticks; }
  Routine Loop() {
    for (;;) {
      co_await WaitForSeconds(0.025);
      ++steps;
    }
  }
  int ticks = 0;
  int steps = 0;
};

// Re-arms its tween whenever it ends so that 200 are always running.
class Mover : public Component {
public:
  void Update() override {
    if (!Tween::IsTweening(GetObject())) {
      flip_ = !flip_;
      Tween::MoveLocal(GetObject(), {flip_ ? 100.f : -100.f, 50, 0}, 0.5).SetEase(Ease::OutBack);
    }
  }

private:
  bool flip_ = false;
};

void BM_FrameStep(benchmark::State& state) {
  Log::SetEcho(false);
  Scene scene;
  // 20 screens of 10 panels of 10 cells: 2,000 objects below one root, plus the root.
  Object* root = Object::Create("Canvas");
  root->SetSizeDelta({1080, 1920});
  int made = 0, tweens = 0, routines = 0;
  for (int s = 0; s < 20; ++s) {
    Object* screen = Object::Create("Screen" + std::to_string(s), root);
    screen->StretchToParent();
    ++made;
    for (int p = 0; p < 10; ++p) {
      Object* panel = Object::Create("Panel", screen);
      panel->SetSizeDelta({900, 90});
      ++made;
      for (int c = 0; c < 9 && made < 2000; ++c) {
        Object* cell = Object::Create("Block_" + std::to_string(p) + "_" + std::to_string(c), panel);
        cell->SetSizeDelta({90, 90});
        cell->SetAnchoredPosition({static_cast<float>(c * 100 - 350), 0});
        ++made;
        if (tweens < 200) {
          cell->AddComponent<Mover>();
          ++tweens;
        } else if (routines < 100) {
          auto* t = cell->AddComponent<Ticker>();
          t->StartRoutine(t->Loop());
          ++routines;
        }
      }
    }
  }
  scene.Step(kFrame);  // starts everything
  for (auto _ : state) scene.Step(kFrame);
  state.counters["objects"] = static_cast<double>(scene.ObjectCount());
  state.counters["tweens"] = static_cast<double>(Tween::Count());
  state.counters["sequences"] = static_cast<double>(scene.GetScheduler().RunningCount());
}
BENCHMARK(BM_FrameStep)->Unit(benchmark::kMicrosecond);

}  // namespace
