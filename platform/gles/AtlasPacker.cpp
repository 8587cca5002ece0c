#include "platform/gles/AtlasPacker.h"

#include <algorithm>

namespace Platform::Gles {

AtlasPacker::AtlasPacker(int width, int height, int padding)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), padding_(std::max(padding, 0)) {
  Reset();
}

void AtlasPacker::Reset() {
  shelves_.clear();
  top_ = padding_;
  used_ = 0;
}

float AtlasPacker::Used() const {
  const long long area = static_cast<long long>(width_) * height_;
  return area > 0 ? static_cast<float>(static_cast<double>(used_) / static_cast<double>(area)) : 1.0f;
}

bool AtlasPacker::Insert(int w, int h, int& x, int& y) {
  if (w <= 0 || h <= 0) return false;
  const int pw = w + padding_, ph = h + padding_;  // each rectangle owns the gap to its right and below
  if (pw + padding_ > width_ || ph + padding_ > height_) return false;
  // The lowest shelf that fits without wasting more than half its height; glyphs of one size and
  // sprites of one size end up sharing shelves.
  Shelf* best = nullptr;
  for (Shelf& s : shelves_)
    if (s.height >= ph && s.height <= ph * 2 && s.cursor + pw <= width_)
      if (!best || s.height < best->height) best = &s;
  if (!best) {
    if (top_ + ph > height_) return false;
    shelves_.push_back({top_, ph, padding_});
    top_ += ph;
    best = &shelves_.back();
  }
  x = best->cursor;
  y = best->y;
  best->cursor += pw;
  used_ += static_cast<long long>(pw) * ph;
  return true;
}

}  // namespace Platform::Gles
