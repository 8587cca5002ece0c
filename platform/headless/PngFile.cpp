/*
 * Encodes RGB pictures as PNG, decodes picture files into RGB and reverses row order, with the stb
 * libraries compiled privately into this unit. Writing checks the size, encodes in memory and then
 * puts the bytes on disk. Saving and loading wrap writing and reading, and send the reason for a
 * failure to the log instead of the caller. No state is kept between calls.
 */
#include "platform/headless/PngFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace Platform {
namespace {
bool CheckSize(int width, int height, const std::vector<std::uint8_t>& rgb, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return fail("a picture of nonsensical size");
  // With both sides capped at 16384 this is at most 805,306,368 bytes, and a row of width * 3 at
  // most 49,152, so both fit a 32-bit int.
  const std::size_t want = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3u;
  if (rgb.size() != want) return fail("the picture's pixels do not match its size");
  return true;
}

// stb hands the encoded bytes here; context is the vector given to stbi_write_png_to_func. Adding
// at the end keeps the order right however many pieces they come in.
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
  // The part file sits in the target's own folder, so the rename does not have to cross file
  // systems.
  const std::string part = path + ".part";
  std::FILE* f = std::fopen(part.c_str(), "wb");
  if (!f) return fail("cannot write " + path + ": " + std::strerror(errno));
  const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // Buffered bytes may reach the disk only at the close, so a full disk can show up here after a
  // complete fwrite.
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
    // Write takes an empty vector as failure, so bytes already collected are dropped.
    out.clear();
    if (error) *error = "the picture could not be encoded";
  }
  return out;
}

bool PngFile::Load(const std::string& path, Engine::Picture& out) {
  std::string error;
  if (Read(path, out.width, out.height, out.rgb, &error)) return true;
  Engine::Log::Error("picture not read: " + error);
  return false;
}

bool PngFile::Save(const std::string& path, const Engine::Picture& picture) {
  std::string error;
  if (path.empty())
    error = "no data folder";
  else if (Write(path, picture.width, picture.height, picture.rgb, &error))
    return true;
  Engine::Log::Error("the picture was not saved: " + error);
  return false;
}

bool PngFile::Read(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgb, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return fail("no picture file " + path);
  if (size > kMaxFileBytes) return fail(path + " is too large for a picture");
  int w = 0, h = 0, channels = 0;
  // Reads the dimensions without decoding the pixels, so they are bounded before memory for the
  // picture is taken: a small file can claim a huge size.
  if (!stbi_info(path.c_str(), &w, &h, &channels)) return fail(path + " is not a picture this game reads");
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return fail(path + " is a picture of nonsensical size");
  // The last argument asks for three channels whatever the file holds; channels receives the
  // file's own count (4 for RGBA), so the copy below is sized by 3 instead.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 3);
  if (!data) return fail(path + " could not be decoded: " + stbi_failure_reason());
  width = w;
  height = h;
  rgb.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3u);
  stbi_image_free(data);
  return true;
}

std::vector<std::uint8_t> PngFile::FlipRows(int width, int height, const std::vector<std::uint8_t>& rgb) {
  if (width <= 0 || height <= 0) return {};
  const std::size_t row = static_cast<std::size_t>(width) * 3u, rows = static_cast<std::size_t>(height);
  if (rgb.size() != row * rows) return {};
  std::vector<std::uint8_t> out(rgb.size());
  // For 3 rows of 2 px a row is 6 bytes: output row 0 comes from offset 12, row 1 from 6 and row 2
  // from 0.
  for (std::size_t y = 0; y < rows; ++y) std::memcpy(&out[y * row], &rgb[(rows - 1 - y) * row], row);
  return out;
}

}  // namespace Platform
