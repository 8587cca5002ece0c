#include "platform/headless/PngFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace Platform {
namespace {
bool CheckSize(int width, int height, const std::vector<std::uint8_t>& rgb, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return fail("a picture of nonsensical size");
  const std::size_t want = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3u;
  if (rgb.size() != want) return fail("the picture's pixels do not match its size");
  return true;
}

void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  if (size > 0) out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

bool PngFile::Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb,
                    std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (!CheckSize(width, height, rgb, error)) return false;
  if (path.empty()) return fail("no file name for the picture");
  const std::vector<std::uint8_t> png = Encode(width, height, rgb, error);
  if (png.empty()) return false;
  const std::string part = path + ".part";
  std::FILE* f = std::fopen(part.c_str(), "wb");
  if (!f) return fail("cannot write " + path + ": " + std::strerror(errno));
  const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  const bool closed = std::fclose(f) == 0;
  std::error_code ec;
  if (!written || !closed) {
    std::filesystem::remove(part, ec);
    return fail("cannot write " + path + " (the disk may be full)");
  }
  std::filesystem::rename(part, path, ec);
  if (ec) {
    std::filesystem::remove(part, ec);
    return fail("cannot write " + path);
  }
  return true;
}

std::vector<std::uint8_t> PngFile::Encode(int width, int height, const std::vector<std::uint8_t>& rgb, std::string* error) {
  std::vector<std::uint8_t> out;
  if (!CheckSize(width, height, rgb, error)) return out;
  if (!stbi_write_png_to_func(&Append, &out, width, height, 3, rgb.data(), width * 3)) {
    out.clear();
    if (error) *error = "the picture could not be encoded";
  }
  return out;
}

std::vector<std::uint8_t> PngFile::FlipRows(int width, int height, const std::vector<std::uint8_t>& rgb) {
  if (width <= 0 || height <= 0) return {};
  const std::size_t row = static_cast<std::size_t>(width) * 3u, rows = static_cast<std::size_t>(height);
  if (rgb.size() != row * rows) return {};
  std::vector<std::uint8_t> out(rgb.size());
  for (std::size_t y = 0; y < rows; ++y) std::memcpy(&out[y * row], &rgb[(rows - 1 - y) * row], row);
  return out;
}

}  // namespace Platform
