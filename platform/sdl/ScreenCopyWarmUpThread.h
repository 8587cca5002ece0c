#pragma once
// The renderer's copy of its kept picture onto the screen made once on a worker, in a GL context
// of the worker's own on the window's EGL display and config, while the game thread starts the
// app and draws its first picture (see platform/gles/ScreenCopyWarmUp.h). On Mesa's software
// renderer this takes the compiling of the copy's shader (about 15 ms of CPU) out of a machine's
// first start: the game thread finds it in Mesa's shader cache. The worker touches nothing of the
// game's and logs nothing; whatever goes wrong in it is only read back after Finish.
#include <string>
#include <thread>

namespace Platform::Sdl {

class ScreenCopyWarmUpThread {
public:
  ScreenCopyWarmUpThread() = default;
  ~ScreenCopyWarmUpThread() { Finish(); }
  ScreenCopyWarmUpThread(const ScreenCopyWarmUpThread&) = delete;
  ScreenCopyWarmUpThread& operator=(const ScreenCopyWarmUpThread&) = delete;

  // With the window's context current on the calling thread. False, and nothing started, on a
  // machine with one core (the worker would only slow the game thread down), without an EGL
  // context current, or with a drawable of no size.
  bool Start(int drawableWidth, int drawableHeight);
  // Waits for the worker to end (it must, before the window's display goes). Empty when it did its
  // work or never started; else what stopped it.
  std::string Finish();
  bool Running() const { return worker_.joinable(); }

private:
  std::thread worker_;
  std::string problem_;  // written by the worker only, read after the join
};

}  // namespace Platform::Sdl
