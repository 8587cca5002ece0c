// Opening a play screen, from its template to the end of its first frame, for each mode.
// See docs/performance.md for the recorded figures.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/app/App.h"
#include "engine/core/Log.h"
#include "engine/data/MemoryPrefsBackend.h"
#include "engine/data/Prefs.h"
#include "game/gameplay/GameMode.h"
#include "game/screens/ScreenLoader.h"
#include "platform/headless/HeadlessClock.h"

namespace {

void BM_OpenPlayScreen(benchmark::State& state) {
  Engine::Log::SetEcho(false);
  Engine::Prefs::Use(std::make_unique<Engine::MemoryPrefsBackend>());
  const auto mode = static_cast<Zorvik::Plenthor::GameMode>(state.range(0));
  {
    Tessera::App app;
    app.Start();
    app.Step(Platform::Headless::HeadlessClock::kFrame);
    for (auto _ : state) {
      // The previous screen is destroyed at once by the next opening, inside the timing: that is
      // what a retry from the main screen costs too.
      Zorvik::Plenthor::OpenPlayScreen(mode);
      app.Step(Platform::Headless::HeadlessClock::kFrame);
    }
    state.SetLabel(Zorvik::Plenthor::ModeName(mode));
    app.Kill();
  }
  Engine::Prefs::Close();
}
BENCHMARK(BM_OpenPlayScreen)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

}  // namespace
