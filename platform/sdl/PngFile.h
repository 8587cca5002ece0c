#pragma once
// Writes pictures as PNG files (stb_image_write).
#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Sdl {

class PngFile {
public:
  // `rgb`: width × height × 3 bytes, rows from top to bottom. False (with the reason) on a size
  // that does not match or a file that cannot be written.
  static bool Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb,
                    std::string* error);
};

}  // namespace Platform::Sdl
