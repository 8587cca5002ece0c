#pragma once
// The engine's clock. Only the frame loop advances it; the headless platform steps it by exactly 1/60 s.
#include <cstdint>

namespace Engine {

class Time {
public:
  // Scaled time since the scene started, and the scaled length of the current frame.
  static double time() { return time_; }
  static float deltaTime() { return static_cast<float>(deltaTime_); }
  // Real time, unaffected by timeScale.
  static double unscaledTime() { return unscaledTime_; }
  static float unscaledDeltaTime() { return static_cast<float>(unscaledDeltaTime_); }
  static std::int64_t frameCount() { return frameCount_; }
  static float timeScale() { return timeScale_; }
  static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  // The frame rate the game asks for; the platform paces itself by it (the headless one ignores it).
  static int targetFrameRate() { return targetFrameRate_; }
  static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  // Waits compare against this tolerance so that 0.2 s is 12 frames of 1/60 s, not 13.
  static constexpr double kEpsilon = 1e-5;

private:
  friend class Scene;
  static void Reset();
  static void Advance(double realDelta);
  static inline double time_ = 0, deltaTime_ = 0, unscaledTime_ = 0, unscaledDeltaTime_ = 0;
  static inline std::int64_t frameCount_ = 0;
  // While every frame has had the same length 1/rate for a whole rate, times are computed as
  // frames / rate rather than summed, so 144 frames of 1/60 s read exactly 2.4 s.
  static inline double uniformDelta_ = -1;
  static inline double uniformRate_ = 0;
  static inline bool uniformReal_ = true, uniformScaled_ = true;
  static inline float timeScale_ = 1;
  static inline int targetFrameRate_ = -1;
};

}  // namespace Engine
