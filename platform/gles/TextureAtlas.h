#pragma once
// The atlas pages every sprite and glyph is drawn from: square RGBA textures, premultiplied, with
// bilinear filtering, filled piece by piece as pictures are first needed. Each page keeps a small
// white block, so untextured quads can be drawn from whichever page is bound without a flush.
// Pages are of one size, small enough that a screen's pictures fill a good share of one (each
// page is that size squared times four bytes of the driver's memory); a picture too large for it
// gets a page of its own size, rounded up to a power of two, up to the largest page.
// Needs the GL context that was current when it was made; must be destroyed while it still is.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gles/AtlasPacker.h"
#include "platform/gles/AtlasRegion.h"
#include "platform/gles/RasterImage.h"

namespace Platform::Gles {

class TextureAtlas {
public:
  // Pages beyond this count are still made when a frame needs them, but ask for a reset.
  static constexpr int kSoftPageLimit = 6;

  explicit TextureAtlas(int pageSize, int largestPage = 0);  // largestPage: pageSize when smaller
  ~TextureAtlas();
  TextureAtlas(const TextureAtlas&) = delete;
  TextureAtlas& operator=(const TextureAtlas&) = delete;

  // Uploads the picture and says where it went. False for an empty picture, one larger than the
  // largest page, or when a page could not be made (the GL error is logged).
  bool Add(const RasterImage& image, AtlasRegion& out);
  // The white block of a page (creating the first page if there is none yet).
  AtlasRegion White(int page);
  // The white block of the page whose texture this is, or of the first page.
  AtlasRegion WhiteOf(std::uint32_t texture);

  int PageCount() const { return static_cast<int>(pages_.size()); }
  // The side of that page in pixels (0 for a page that is not there).
  int PageSize(int page) const {
    return page >= 0 && page < PageCount() ? pages_[static_cast<std::size_t>(page)].size : 0;
  }
  int LargestPage() const { return largestPage_; }
  bool WantsReset() const { return PageCount() > kSoftPageLimit; }
  // Drops every page. Regions handed out before are void; Generation() tells caches so.
  void Clear();
  std::uint64_t Generation() const { return generation_; }
  // The first page, made ahead of the first frame that needs it (a page is cleared whole by an
  // upload). True when there is one already. Logs nothing: a failure comes back in `error`.
  bool MakeFirstPage(std::string* error);

private:
  struct Page {
    std::uint32_t texture = 0;
    int size = 0;
    std::unique_ptr<AtlasPacker> packer;
    AtlasRegion white;
  };
  // A failure is logged, or with `problem` given, said there instead.
  bool NewPage(int size, std::string* problem = nullptr);
  bool Place(int page, const RasterImage& image, AtlasRegion& out);
  AtlasRegion Region(int page, int x, int y, int w, int h) const;
  void Upload(std::uint32_t texture, int x, int y, const RasterImage& image);

  int pageSize_, largestPage_;
  std::vector<Page> pages_;
  std::uint64_t generation_ = 1;
};

}  // namespace Platform::Gles
