/*
 * Checks a picture's size and pixel count, then has stb_image_write, compiled into this file with
 * static linkage, encode and write it. Each refusal goes through fail, which stores the reason if
 * the caller gave a place for it; success leaves error untouched.
 */
#include "platform/sdl/PngFile.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace Platform::Sdl {

bool PngFile::Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb,
                    std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // The limit also keeps the byte count in int range: 16384 * 16384 * 3 is 805306368.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return fail("a picture of nonsensical size");
  const std::size_t want = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3u;
  if (rgb.size() != want) return fail("the picture's pixels do not match its size");
  if (path.empty()) return fail("no file name for the picture");
  if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) return fail("cannot write " + path);
  return true;
}

}  // namespace Platform::Sdl
