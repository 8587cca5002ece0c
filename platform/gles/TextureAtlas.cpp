/*
 * Packs pictures into square GL textures and hands back where they landed, in pixels and in
 * texture coordinates. Adding a picture tries the existing pages in order and makes a new one when
 * none has room; a new page gets its white block before any picture. These steps share the page
 * list, and a region stays valid until that list is cleared, which also raises the generation
 * number.
 */
#include "platform/gles/TextureAtlas.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace Platform::Gles {
using namespace Engine;
namespace {
constexpr int kPadding = 2;
constexpr int kWhiteSize = 4;
}  // namespace

// A side below 64 is raised to 64, and the largest page is never below the normal one: (32, 0)
// gives 64 and 64. The second initialiser reads pageSize_, so that member has to stay declared
// first.
TextureAtlas::TextureAtlas(int pageSize, int largestPage)
    : pageSize_(pageSize > 64 ? pageSize : 64), largestPage_(std::max(pageSize_, largestPage)) {}

TextureAtlas::~TextureAtlas() { Clear(); }

void TextureAtlas::Clear() {
  for (Page& p : pages_)
    if (p.texture) {
      const GLuint t = p.texture;
      glDeleteTextures(1, &t);
    }
  pages_.clear();
  ++generation_;
}

AtlasRegion TextureAtlas::Region(int page, int x, int y, int w, int h) const {
  AtlasRegion r;
  r.page = page;
  const Page& p = pages_[static_cast<std::size_t>(page)];
  r.texture = p.texture;
  r.x = x;
  r.y = y;
  r.width = w;
  r.height = h;
  const float inv = 1.0f / static_cast<float>(p.size);
  r.u0 = static_cast<float>(x) * inv;
  r.v0 = static_cast<float>(y) * inv;
  r.u1 = static_cast<float>(x + w) * inv;
  r.v1 = static_cast<float>(y + h) * inv;
  return r;
}

void TextureAtlas::Upload(std::uint32_t texture, int x, int y, const RasterImage& image) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
}

bool TextureAtlas::MakeFirstPage(std::string* error) { return !pages_.empty() || NewPage(pageSize_, error); }

bool TextureAtlas::NewPage(int size, std::string* problem) {
  // Errors left by earlier GL calls are drained first, so the check after the upload speaks for
  // this page alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Cleared explicitly: GLES leaves a texture's first contents undefined, and the padding between
  // pictures has to be transparent.
  const std::vector<std::uint8_t> clear(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4u, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
  const GLenum err = glGetError();
  if (texture == 0 || err != GL_NO_ERROR) {
    const std::string why =
        "Renderer: could not make a " + std::to_string(size) + " px atlas page (GL error " + std::to_string(err) + ")";
    if (problem) *problem = why;
    else Log::Error(why);
    if (texture) glDeleteTextures(1, &texture);
    return false;
  }
  Page page;
  page.texture = texture;
  page.size = size;
  page.packer = std::make_unique<AtlasPacker>(size, size, kPadding);
  int x = 0, y = 0;
  page.packer->Insert(kWhiteSize, kWhiteSize, x, y);
  RasterImage white(kWhiteSize, kWhiteSize);
  std::fill(white.rgba.begin(), white.rgba.end(), std::uint8_t{255});
  // The page joins the list before its white region is worked out, because Region reads the
  // texture and size from pages_.
  pages_.push_back(std::move(page));
  const int index = PageCount() - 1;
  Upload(texture, x, y, white);
  pages_.back().white = Region(index, x, y, kWhiteSize, kWhiteSize);
  return true;
}

bool TextureAtlas::Place(int page, const RasterImage& image, AtlasRegion& out) {
  Page& p = pages_[static_cast<std::size_t>(page)];
  int x = 0, y = 0;
  if (!p.packer->Insert(image.width, image.height, x, y)) return false;
  Upload(p.texture, x, y, image);
  out = Region(page, x, y, image.width, image.height);
  return true;
}

bool TextureAtlas::Add(const RasterImage& image, AtlasRegion& out) {
  // GL reads width × height × 4 bytes and cannot know where the buffer ends, so a buffer too short
  // for the picture is refused here.
  if (image.Empty() || image.rgba.size() < image.Offset(0, image.height)) return false;
  const int need = std::max(image.width, image.height) + 2 * kPadding;
  if (need > largestPage_) return false;
  for (int i = 0; i < PageCount(); ++i)
    if (Place(i, image, out)) return true;
  // Doubled from the normal side, then capped: with pages of 1024 and a largest of 3000, a picture
  // 2500 px wide needs 2504, so 1024 grows to 2048, then 4096, and is cut to 3000.
  int size = pageSize_;
  while (size < need) size *= 2;
  if (!NewPage(std::min(size, largestPage_))) return false;
  return Place(PageCount() - 1, image, out);
}

AtlasRegion TextureAtlas::White(int page) {
  if (pages_.empty() && !NewPage(pageSize_)) return {};
  // An index out of range falls back to the first page, which exists by now: a failure to make it
  // has already returned an empty region.
  if (page < 0 || page >= PageCount()) page = 0;
  return pages_[static_cast<std::size_t>(page)].white;
}

AtlasRegion TextureAtlas::WhiteOf(std::uint32_t texture) {
  for (const Page& p : pages_)
    if (p.texture == texture) return p.white;
  return White(0);
}

}  // namespace Platform::Gles
