#pragma once
// The procedural sprites as the renderer draws them: each named sprite of Engine::SpriteLibrary is
// rasterised on first use at the size it is shown at (rounded up to a few fixed steps, so a sprite
// that grows in an animation is made a handful of times, not every frame) and kept in the atlas.
// A description that changes under the same name is drawn afresh.
#include <map>
#include <set>
#include <string>

#include "engine/media/SpriteDesc.h"
#include "platform/gles/AtlasRegion.h"

namespace Platform::Gles {

class TextureAtlas;

class SpriteCache {
public:
  struct Sprite {
    AtlasRegion region;
    int sliceBorder = 0;      // nine-slice border in pixels of the picture; 0: stretched whole
    float sliceFraction = 0;  // that border on screen, as a fraction of the rectangle's shorter side
  };

  explicit SpriteCache(TextureAtlas& atlas) : atlas_(atlas) {}

  // The sprite for `name` drawn over a rectangle of about w × h pixels on screen. Null for a name
  // the library does not know or whose picture cannot be made; that is logged once per name.
  const Sprite* Find(const std::string& name, float widthPixels, float heightPixels);

  // The rasterising size for a length in pixels: the next of a few fixed steps.
  static int Bucket(float pixels);
  // The length a desc is rasterised by (see SpriteRasterizer::Rasterize) for a w × h rectangle.
  static float ReferenceLength(const Engine::SpriteDesc& desc, float widthPixels, float heightPixels);


private:
  struct Entry {
    Engine::SpriteDesc desc;
    bool ok = false;
    Sprite sprite;
  };
  void Report(const std::string& name, const std::string& why);

  TextureAtlas& atlas_;
  std::uint64_t generation_ = 0;
  // By name, then by size step; the name lookup takes the caller's string as it is.
  std::map<std::string, std::map<int, Entry>, std::less<>> entries_;
  std::set<std::string> reported_;
};

}  // namespace Platform::Gles
