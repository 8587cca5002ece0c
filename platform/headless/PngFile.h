#pragma once
// Pictures as PNG (stb_image_write): into a file, or into memory for a share.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/media/Picture.h"

namespace Platform {

class PngFile {
public:
  // `rgb`: width × height × 3 bytes, rows from top to bottom. False (with the reason) on a size
  // that does not match or a file that cannot be written. The picture is written beside the file
  // first and moved into place whole, so a failed write never leaves half a picture.
  static bool Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb,
                    std::string* error);
  // The same picture as the bytes of a PNG file; empty (with the reason) on a size that does not match.
  static std::vector<std::uint8_t> Encode(int width, int height, const std::vector<std::uint8_t>& rgb, std::string* error);
  // A picture file (PNG, or another format stb_image reads) decoded into RGB rows from the top.
  // False (with the reason) for a missing, unreadable, oversized or undecodable file.
  static bool Read(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgb, std::string* error);
  // A device's reading and saving of a picture file: Read into `out`, or Write of `picture` at
  // `path` (none: "no data folder"); false, with the reason in the log, when it failed.
  static bool Load(const std::string& path, Engine::Picture& out);
  static bool Save(const std::string& path, const Engine::Picture& picture);
  // Rows bottom first (as GL and render targets keep them) turned into rows top first.
  static std::vector<std::uint8_t> FlipRows(int width, int height, const std::vector<std::uint8_t>& rgb);
};

}  // namespace Platform
