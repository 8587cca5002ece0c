#pragma once
// The atlas pages every sprite and glyph is drawn from: square RGBA textures, premultiplied, with
// bilinear filtering, filled piece by piece as pictures are first needed. Each page keeps a small
// white block, so untextured quads can be drawn from whichever page is bound without a flush.
// Needs the GL context that was current when it was made; must be destroyed while it still is.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gles/AtlasPacker.h"
#include "platform/gles/AtlasRegion.h"
#include "platform/gles/RasterImage.h"

namespace Platform::Gles {

class TextureAtlas {
public:
  // Pages beyond this count are still made when a frame needs them, but ask for a reset.
  static constexpr int kSoftPageLimit = 6;

  explicit TextureAtlas(int pageSize);
  ~TextureAtlas();
  TextureAtlas(const TextureAtlas&) = delete;
  TextureAtlas& operator=(const TextureAtlas&) = delete;

  // Uploads the picture and says where it went. False for an empty picture, one larger than a
  // page, or when a page could not be made (the GL error is logged).
  bool Add(const RasterImage& image, AtlasRegion& out);
  // The white block of a page (creating the first page if there is none yet).
  AtlasRegion White(int page);
  // The white block of the page whose texture this is, or of the first page.
  AtlasRegion WhiteOf(std::uint32_t texture);

  int PageCount() const { return static_cast<int>(pages_.size()); }
  int PageSize() const { return pageSize_; }
  bool WantsReset() const { return PageCount() > kSoftPageLimit; }
  // Drops every page. Regions handed out before are void; Generation() tells caches so.
  void Clear();
  std::uint64_t Generation() const { return generation_; }
  // How a page is sampled (filter and edges), set on the bound texture.
  static void SetPageSampling();

private:
  struct Page {
    std::uint32_t texture = 0;
    std::unique_ptr<AtlasPacker> packer;
    AtlasRegion white;
  };
  bool NewPage();
  AtlasRegion Region(int page, int x, int y, int w, int h) const;
  void Upload(std::uint32_t texture, int x, int y, const RasterImage& image);

  int pageSize_;
  std::vector<Page> pages_;
  std::uint64_t generation_ = 1;
};

}  // namespace Platform::Gles
