/*
 * Supplies the atlas picture for a sprite name at roughly its size on screen. Find turns the size
 * into a bucket, looks the name and bucket up, and on a miss rasterises the picture and adds it to
 * the atlas. Each entry keeps the description it was drawn from, so a changed sprite is drawn
 * again.
 */
#include "platform/gles/SpriteCache.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/media/SpriteLibrary.h"
#include "platform/gles/SpriteRasterizer.h"
#include "platform/gles/TextureAtlas.h"

namespace Platform::Gles {
using namespace Engine;
namespace {
// Must stay ascending, because Bucket takes the first size that is large enough.
constexpr int kBuckets[] = {8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256, 384};

bool SameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool SameDesc(const SpriteDesc& a, const SpriteDesc& b) {
  return a.shape == b.shape && SameColor(a.fill, b.fill) && a.cornerRadius == b.cornerRadius && a.bevel == b.bevel &&
         a.marking == b.marking && a.markingSize == b.markingSize && a.markingShade == b.markingShade &&
         a.icon == b.icon;
}
}  // namespace

// Rounds up so that pictures are shrunk rather than enlarged: 50 gives 64. Beyond 384 the largest
// picture is stretched.
int SpriteCache::Bucket(float pixels) {
  for (int b : kBuckets)
    if (pixels <= static_cast<float>(b)) return b;  // NaN falls through to the largest
  return kBuckets[std::size(kBuckets) - 1];
}

// For a panel just the corners need detail: radius 0.25 on 400 × 200 pixels gives 50.
float SpriteCache::ReferenceLength(const SpriteDesc& desc, float widthPixels, float heightPixels) {
  const float w = std::fabs(widthPixels), h = std::fabs(heightPixels);
  switch (desc.shape) {
    case SpriteShape::Hexagon: return std::max(w, h * 0.8660254f);  // the picture is 2/√3 times as tall
    case SpriteShape::Panel: {
      const float r = std::isfinite(desc.cornerRadius) ? std::clamp(desc.cornerRadius, 0.0f, 0.5f) : 0.0f;
      return r * std::min(w, h);
    }
    case SpriteShape::RoundedSquare:
    case SpriteShape::Circle:
    case SpriteShape::Icon: break;
  }
  return std::max(w, h);
}

// Logs once per name, since Find runs for each drawn sprite in each frame.
void SpriteCache::Report(const std::string& name, const std::string& why) {
  if (reported_.insert(name).second) Log::Error("Renderer: " + why + "; drawing a plain rectangle for it");
}

const SpriteCache::Sprite* SpriteCache::Find(const std::string& name, float widthPixels, float heightPixels) {
  if (generation_ != atlas_.Generation()) {
    // A new generation means the stored regions no longer hold their pictures.
    entries_.clear();
    generation_ = atlas_.Generation();
  }
  const SpriteDesc* desc = SpriteLibrary::Find(name);
  if (!desc) {
    Report(name, "no sprite is named \"" + name + "\"");
    return nullptr;
  }
  const int bucket = Bucket(ReferenceLength(*desc, widthPixels, heightPixels));
  auto named = entries_.find(name);
  if (named != entries_.end()) {
    auto it = named->second.find(bucket);
    // A remembered failure returns null without rasterising again.
    if (it != named->second.end() && SameDesc(it->second.desc, *desc)) return it->second.ok ? &it->second.sprite : nullptr;
  } else {
    named = entries_.emplace(name, std::map<int, Entry>{}).first;
  }

  Entry entry;
  entry.desc = *desc;
  const RasterImage picture = SpriteRasterizer::Rasterize(*desc, bucket);
  if (picture.Empty()) {
    Report(name, "sprite \"" + name + "\" asks for the icon \"" + desc->icon + "\", which is not drawn");
  } else if (atlas_.Add(picture, entry.sprite.region)) {
    entry.ok = true;
    entry.sprite.sliceBorder = picture.sliceBorder;
    // Clamped as in ReferenceLength, so the drawn corner matches the length that chose the bucket.
    entry.sprite.sliceFraction = desc->shape == SpriteShape::Panel && std::isfinite(desc->cornerRadius)
                                     ? std::clamp(desc->cornerRadius, 0.0f, 0.5f)
                                     : 0.0f;
  } else {
    Report(name, "sprite \"" + name + "\" does not fit in the atlas");
  }
  // Failures are stored too. The returned pointer refers to this entry and lasts until it is
  // redrawn or the entries are cleared.
  Entry& stored = named->second[bucket] = std::move(entry);
  return stored.ok ? &stored.sprite : nullptr;
}

}  // namespace Platform::Gles
