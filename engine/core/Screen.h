#pragma once
// The size of the screen (or window's drawable area) in pixels, kept current by the platform.
#include "engine/core/Math.h"

namespace Engine {

class Screen {
public:
  static float width() { return width_; }
  static float height() { return height_; }
  static Vec2 size() { return {width_, height_}; }
  static void SetSize(float w, float h) {
    width_ = w > 1 ? w : 1;
    height_ = h > 1 ? h : 1;
  }

private:
  static inline float width_ = 1080, height_ = 1920;
};

}  // namespace Engine
