#pragma once
// Answers of outside services (an analytics check, an advertisement that finished loading) are
// handed back to the game on the main loop: a client posts them here, and the app runs what is due
// once per frame, after the frame's own work. Times are on the engine's unscaled clock.
#include <cstddef>
#include <functional>

namespace Engine {

class MainLoopQueue {
public:
  static void Post(double delaySeconds, std::function<void()> call);
  // Runs every call that is due, in the order posted; one that throws is logged and dropped.
  static void RunDue();
  static void Clear();
  static std::size_t Pending();
};

}  // namespace Engine
