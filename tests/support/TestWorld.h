#pragma once
// The headless world for tests: the app's main scene with an in-memory store, the recording
// device, fixed seeds and the exact 1/60 s clock.
#include <gtest/gtest.h>

#include <memory>

#include "app/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/data/MemoryPrefsBackend.h"
#include "engine/data/Prefs.h"
#include "engine/services/DeviceServices.h"
#include "platform/headless/HeadlessClock.h"
#include "platform/headless/HeadlessDevice.h"

namespace Tessera::Testing {

class TestWorld : public ::testing::Test {
protected:
  void SetUp() override {
    Engine::Services::Install(&device);
    Engine::Screen::SetSize(device.screenSize.x, device.screenSize.y);
    disk = std::make_shared<Engine::PrefEntries>();
    Engine::Prefs::Use(std::make_unique<Engine::MemoryPrefsBackend>(disk));
  }

  void TearDown() override {
    if (app) app->Kill();
    app.reset();
    Engine::Prefs::Close();
    Engine::Services::Install(nullptr);
  }

  // Starts the app; the first frame has not run yet.
  App& StartApp(std::uint32_t seed = 1) {
    AppOptions options;
    options.seed = seed;
    app = std::make_unique<App>(options);
    app->Start();
    return *app;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) app->Step(Platform::Headless::HeadlessClock::kFrame);
  }
  void Seconds(double s) { Frames(static_cast<int>(Platform::Headless::HeadlessClock::FramesFor(s))); }

  // The process dies and starts again over the same stored data (only what was flushed).
  App& Restart(std::uint32_t seed = 1) {
    app->Kill();
    app.reset();
    Engine::Prefs::Close();
    Engine::Prefs::Use(std::make_unique<Engine::MemoryPrefsBackend>(disk));
    return StartApp(seed);
  }

  Engine::Scene& scene() { return *app->GetScene(); }

  Platform::Headless::HeadlessDevice device;
  std::shared_ptr<Engine::PrefEntries> disk;
  std::unique_ptr<App> app;
};

}  // namespace Tessera::Testing
