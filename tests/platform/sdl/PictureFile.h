#pragma once
// Pictures the programs wrote, read back for the picture tests: PNG files decoded by the game's
// own reader, pixels looked up at engine screen points (y up), colours compared with tolerances.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Camera.h"
#include "platform/headless/PngFile.h"

namespace Tessera::Testing {

struct Rgb {
  int r = 0, g = 0, b = 0;
};
inline std::ostream& operator<<(std::ostream& os, Rgb c) { return os << "rgb(" << c.r << "," << c.g << "," << c.b << ")"; }

// The colour as the renderer writes it, 0..255.
inline Rgb ToRgb(Engine::Color c) {
  auto byte = [](float v) { return static_cast<int>(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255.0f)); };
  return {byte(c.r), byte(c.g), byte(c.b)};
}

inline int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

struct PngPicture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  // (x, y) in screen pixels, y up, as the engine measures them.
  Rgb At(Engine::Vec2 screen) const {
    const int x = static_cast<int>(std::floor(screen.x)), row = height - 1 - static_cast<int>(std::floor(screen.y));
    if (x < 0 || x >= width || row < 0 || row >= height) return {-1000, -1000, -1000};
    const std::size_t i = (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// The file's picture; empty, with a failure, when it cannot be read.
inline PngPicture LoadPng(const std::filesystem::path& png) {
  PngPicture pic;
  std::string error;
  const bool read = Platform::PngFile::Read(png.string(), pic.width, pic.height, pic.rgb, &error);
  EXPECT_TRUE(read) << png << ": " << error;
  if (!read) return {};
  return pic;
}

// A point of an object's rectangle, by fractions of its width and height, in screen pixels.
inline Engine::Vec2 ScreenPointOf(const Engine::Object* o, float fx = 0.5f, float fy = 0.5f) {
  Engine::Vec3 c[4];
  o->WorldCorners(c);
  const Engine::Vec3 world = c[0] + (c[3] - c[0]) * fx + (c[1] - c[0]) * fy;
  return Engine::Camera::Main()->WorldToScreenPoint(world).XY();
}

}  // namespace Tessera::Testing
