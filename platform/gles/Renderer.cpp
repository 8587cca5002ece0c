#include "platform/gles/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>
#include <string>
#include <vector>

#include "engine/core/Hasher.h"
#include "engine/core/Log.h"
#include "engine/data/Localization.h"
#include "engine/media/SpriteLibrary.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RenderTarget.h"
#include "engine/ui/Text.h"
#include "platform/gles/ColourFramebuffer.h"
#include "platform/gles/FontFace.h"
#include "platform/gles/FontSet.h"
#include "platform/gles/GlyphCache.h"
#include "platform/gles/QuadBatch.h"
#include "platform/gles/SpriteCache.h"
#include "platform/gles/TextLayout.h"
#include "platform/gles/TextureAtlas.h"

namespace Platform::Gles {
using namespace Engine;
namespace {

// Atlas pages: a screen's sprites and glyphs take a small share of even the smaller size; a
// picture too large for it gets a page of its own, up to the larger.
constexpr int kPageSize = 512;
constexpr int kLargestPage = 1024;
constexpr float kMaxCoordinate = 1e7f;  // clip-space values past this are nonsense from a broken transform
constexpr std::size_t kMaxLayouts = 2048;  // texts remembered laid out; past it they are laid out afresh

// A frame whose changed pixels are more than this share of the drawable is drawn whole.
constexpr double kMostOfTheScreen = 0.6;
// The changed area is redrawn as at most this many boxes (each a pass of the list under a scissor).
constexpr std::size_t kMostDamageBoxes = 4;
// Boxes this close (in pixels) are joined: a pass of its own would save next to nothing.
constexpr int kJoinGap = 16;

// Length of one column of a transform: how far one local unit along that axis reaches in world
// units. Rotation leaves it unchanged, so (0.6, 0.8) gives 1.
float ColumnLength(float a, float b) { return std::sqrt(a * a + b * b); }

// GL can hold several error flags and hands them out one per call, hence the loop. Draining them
// first means a later glGetError speaks for the calls made in between.
void ClearErrors() {
  while (glGetError() != GL_NO_ERROR) {
  }
}

}  // namespace

Renderer::Renderer() = default;

std::string Renderer::DefaultFontDir() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  const fs::path base = ec ? fs::path(".") : program.parent_path();
  const fs::path buildTree = base / "fonts";
  if (fs::is_regular_file(buildTree / "fonts.tsv", ec)) return buildTree.string();
  return (base / ".." / "share" / "tessera" / "fonts").lexically_normal().string();
}

Renderer::~Renderer() { Release(); }

void Renderer::Release() {
  // Caches refer to atlas regions: they go first.
  sprites_.reset();
  glyphs_.reset();
  atlas_.reset();
  batch_.reset();
  if (kept_) kept_->Free();
  kept_.reset();
  lastMarks_.clear();
  havePicture_ = false;
  layouts_.clear();
  ready_ = false;
}

bool Renderer::Init(const std::string& fontDir, std::string* error) {
  Release();
  return LoadFonts(fontDir, error) && StartGl(error);
}

bool Renderer::LoadFonts(const std::string& fontDir, std::string* error) {
  const std::string dir = fontDir.empty() ? DefaultFontDir() : fontDir;
  fonts_ = std::make_unique<FontSet>();
  std::string why;
  if (fonts_->Load(dir, &why)) return true;
  fonts_.reset();
  if (error)
    *error = "Renderer: " + why +
             "; the build makes the fonts from Debian's Noto fonts (apt install fonts-noto-core "
             "fonts-noto-cjk fonttools), or name the folder that holds fonts.tsv with $TESSERA_FONTS";
  return false;
}

bool Renderer::StartGl(std::string* error) {
  Release();
  auto fail = [&](const std::string& why) {
    if (error) *error = "Renderer: " + why;
    Release();
    return false;
  };
  const GLubyte* version = glGetString(GL_VERSION);
  if (!version)
    return fail("no OpenGL ES 2 context is current; the GL drivers may be missing (Debian: apt install libgles2 "
                "libegl1 libgl1-mesa-dri)");
  ClearErrors();
  GLint maxTexture = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  GLint viewportDims[2] = {0, 0};
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewportDims);
  if (maxTexture < kLargestPage)
    return fail("the GL driver (" + std::string(reinterpret_cast<const char*>(version)) + ") allows textures of only " +
                std::to_string(maxTexture) + " px, " + std::to_string(kLargestPage) +
                " are needed; update the GL drivers (Debian: libgl1-mesa-dri)");
  maxTextureSize_ = maxTexture;
  maxViewport_[0] = viewportDims[0] > 0 ? viewportDims[0] : maxTexture;
  maxViewport_[1] = viewportDims[1] > 0 ? viewportDims[1] : maxTexture;

  batch_ = std::make_unique<QuadBatch>();
  std::string why;
  if (!batch_->Init(&why))
    return fail(why + " (GL " + std::string(reinterpret_cast<const char*>(version)) +
                "; an OpenGL ES 2.0 context with GLSL ES 1.00 is needed)");
  atlas_ = std::make_unique<TextureAtlas>(kPageSize, kLargestPage);
  sprites_ = std::make_unique<SpriteCache>(*atlas_);
  glyphs_ = std::make_unique<GlyphCache>(*atlas_);
  ready_ = true;
  return true;
}

bool Renderer::WarmUp(std::string* error) {
  if (!ready_) {
    if (error) *error = "Renderer: not started";
    return false;
  }
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  const auto screenFramebuffer = static_cast<std::uint32_t>(bound);
  // Where the items will be drawn: the kept picture, or straight onto the screen.
  constexpr int kSmall = 16;  // the target's format counts, not its size
  ColourFramebuffer scratch;
  if (changesOnly_ && !screenKeeps_) {
    std::string why;
    if (!scratch.Make(kSmall, kSmall, &why)) {
      glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer);
      if (error) *error = "Renderer: no scratch picture to warm up in: " + why;
      return false;
    }
  }
  // The atlas's first page, which the first frame would otherwise make, is the texture drawn from.
  std::string why;
  if (!atlas_->MakeFirstPage(&why)) {
    if (scratch.framebuffer) scratch.Free(screenFramebuffer);
    if (error) *error = why;
    return false;
  }
  glViewport(0, 0, kSmall, kSmall);  // every frame sets its own
  glDisable(GL_SCISSOR_TEST);
  // Transparent, so that on the screen too it leaves every pixel as it was.
  batch_->Begin();
  AddViewQuad({0, 0, 0, 0});
  batch_->Flush();
  if (scratch.framebuffer) scratch.Free(screenFramebuffer);
  return true;
}

// Converts a colour to premultiplied bytes; false means that nothing would show. Channels that are
// not finite count as 0, so a NaN alpha is invisible. Example: (1, 0.5, 0) at alpha 0.5 becomes
// 128, 64, 0 with alpha 128.
bool Renderer::ToPaint(Color c, Paint& out) {
  auto unit = [](float v) { return std::isfinite(v) ? Clamp01(v) : 0.0f; };
  const float a = unit(c.a);
  // Half a step of 1/255 is where the alpha byte would round to 0, so a colour that passes has an
  // alpha byte of at least 1.
  if (a * 255.0f < 0.5f) return false;  // invisible: nothing to draw
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 255.0f)); };
  out = {byte(unit(c.r) * a), byte(unit(c.g) * a), byte(unit(c.b) * a), byte(a)};
  return true;
}

void Renderer::DrawRegion(const Affine& world, const Projection& projection, Vec2 min, Vec2 max,
                          const AtlasRegion& region, float u0, float v0, float u1, float v1, Paint paint) {
  const Vec2 tl = projection.ToClip(world.Apply({min.x, max.y, 0}));
  const Vec2 tr = projection.ToClip(world.Apply({max.x, max.y, 0}));
  const Vec2 br = projection.ToClip(world.Apply({max.x, min.y, 0}));
  const Vec2 bl = projection.ToClip(world.Apply({min.x, min.y, 0}));
  for (Vec2 p : {tl, tr, br, bl})
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > kMaxCoordinate || std::fabs(p.y) > kMaxCoordinate)
      return;
  if (measuring_) {
    for (Vec2 p : {tl, tr, br, bl}) {
      measured_[0] = std::min(measured_[0], p.x), measured_[1] = std::min(measured_[1], p.y);
      measured_[2] = std::max(measured_[2], p.x), measured_[3] = std::max(measured_[3], p.y);
    }
    return;
  }
  const QuadVertex corners[4] = {
      {tl.x, tl.y, u0, v0, paint.r, paint.g, paint.b, paint.a},
      {tr.x, tr.y, u1, v0, paint.r, paint.g, paint.b, paint.a},
      {br.x, br.y, u1, v1, paint.r, paint.g, paint.b, paint.a},
      {bl.x, bl.y, u0, v1, paint.r, paint.g, paint.b, paint.a},
  };
  batch_->Add(region.texture, corners);
}

void Renderer::DrawSolid(const Affine& world, const Projection& projection, Vec2 min, Vec2 max, Paint paint) {
  // From the white block of whichever page is bound, so a plain quad never breaks a batch.
  const AtlasRegion white = batch_->CurrentTexture() ? atlas_->WhiteOf(batch_->CurrentTexture()) : atlas_->White(0);
  if (!white.Valid()) return;
  // All four corners sample the middle of the white block, so filtering stays away from its edges
  // and the result is the paint colour alone.
  const float u = (white.u0 + white.u1) * 0.5f, v = (white.v0 + white.v1) * 0.5f;
  DrawRegion(world, projection, min, max, white, u, v, u, v, paint);
}

void Renderer::DrawSprite(const DrawItem& item, const Projection& projection, Paint paint) {
  const Affine& world = item.world;
  const Vec2 size = item.size;
  const Vec2 min = item.min;
  const Vec2 max = min + size;
  const float widthPx = std::fabs(size.x) * ColumnLength(world.a, world.b) * projection.pixelsPerUnit;
  const float heightPx = std::fabs(size.y) * ColumnLength(world.c, world.d) * projection.pixelsPerUnit;
  const SpriteCache::Sprite* sprite = sprites_->Find(*item.name, widthPx, heightPx);
  if (!sprite) return DrawSolid(world, projection, min, max, paint);
  const AtlasRegion& r = sprite->region;

  if (sprite->sliceBorder <= 0 || size.x < 0 || size.y < 0) {
    DrawRegion(world, projection, min, max, r, r.u0, r.v0, r.u1, r.v1, paint);
    return;
  }
  // Nine slices: the corners keep their shape, the edges and the middle stretch.
  const float border = std::min(sprite->sliceFraction * std::min(size.x, size.y), std::min(size.x, size.y) * 0.5f);
  const float texel = static_cast<float>(sprite->sliceBorder) / static_cast<float>(atlas_->PageSize(r.page));
  const float xs[4] = {min.x, min.x + border, max.x - border, max.x};
  const float ys[4] = {min.y, min.y + border, max.y - border, max.y};  // bottom to top
  const float us[4] = {r.u0, r.u0 + texel, r.u1 - texel, r.u1};
  const float vs[4] = {r.v1, r.v1 - texel, r.v0 + texel, r.v0};  // the picture's rows run downward
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
      DrawRegion(world, projection, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, r, us[i], vs[j + 1], us[i + 1], vs[j], paint);
    }
}

void Renderer::DrawText(const DrawItem& item, const Projection& projection, Paint paint) {
  const Affine& world = item.world;
  if (!(item.fontSize > 0)) return;
  const float pixelsPerLocal = ColumnLength(world.c, world.d) * projection.pixelsPerUnit;
  if (GlyphCache::PixelSize(static_cast<float>(item.fontSize) * pixelsPerLocal) <= 0) return;  // too small to see

  const Vec2 size = item.size;
  const Vec2 min = item.min;
  const LaidText& laid = Layout(item, size.x > 0 ? size.x : 0.0f, size.y > 0 ? size.y : 0.0f);
  const std::vector<TextLine>& lines = laid.lines;
  if (lines.empty()) return;
  // A text made smaller to fit its label is drawn from glyphs of its smaller size.
  const float fontSize = laid.fontSize;
  const int rasterPixels = GlyphCache::PixelSize(fontSize * pixelsPerLocal);
  if (rasterPixels <= 0) return;

  // The block of lines is centred vertically in the rectangle.
  const float block = TextLayout::BlockHeight(laid);
  const float firstBaseline = min.y + size.y - (size.y - block) * 0.5f - laid.ascent;
  const float perPixel = fontSize / static_cast<float>(rasterPixels);  // local units per raster pixel

  for (std::size_t i = 0; i < lines.size(); ++i) {
    const TextLine& line = lines[i];
    const float baseline = firstBaseline - static_cast<float>(i) * laid.lineHeight;
    // A right-to-left paragraph starts at the right: its left and right alignments swap.
    Text::Alignment alignment = item.alignment;
    if (line.rightToLeft && alignment != Text::Alignment::Center)
      alignment = alignment == Text::Alignment::Left ? Text::Alignment::Right : Text::Alignment::Left;
    float x0 = min.x;
    if (alignment == Text::Alignment::Center) x0 += (size.x - line.width) * 0.5f;
    else if (alignment == Text::Alignment::Right) x0 += size.x - line.width;
    for (const LaidGlyph& g : line.glyphs) {
      const GlyphCache::Glyph* glyph = glyphs_->Find(fonts_->Face(g.face), g.face, g.glyph, rasterPixels);
      if (!glyph || !glyph->region.Valid()) continue;
      const AtlasRegion& r = glyph->region;
      const float left = x0 + g.x + glyph->left * perPixel;
      const float top = baseline + g.y - glyph->top * perPixel;
      const Vec2 lo{left, top - static_cast<float>(r.height) * perPixel};
      const Vec2 hi{left + static_cast<float>(r.width) * perPixel, top};
      DrawRegion(world, projection, lo, hi, r, r.u0, r.v0, r.u1, r.v1, paint);
    }
  }
}

const LaidText& Renderer::Layout(const DrawItem& item, float width, float height) {
  const std::string& language = item.language ? *item.language : Localization::CurrentLanguage();
  std::string key;
  key.reserve(item.name->size() + language.size() + 24);
  key.append(*item.name).push_back('\0');
  key.append(language).push_back('\0');
  key.append(std::to_string(item.fontSize)).push_back(item.bold ? 'b' : 'r');
  key.append(std::to_string(width)).push_back('x');
  key.append(std::to_string(height));
  auto it = layouts_.find(key);
  if (it != layouts_.end()) return it->second;
  if (layouts_.size() >= kMaxLayouts) layouts_.clear();
  return layouts_[key] =
             TextLayout::Fit(*fonts_, item.bold, language, *item.name, static_cast<float>(item.fontSize), width, height);
}

void Renderer::DrawItemOf(const DrawItem& item, const Projection& projection) {
  Paint paint{};
  if (!ToPaint(item.color, paint)) return;
  // A text is laid out whatever its rectangle (unwrapped without a width); a picture needs an area.
  const Vec2 size = item.size;
  const bool area = size.x != 0 && size.y != 0 && std::isfinite(size.x) && std::isfinite(size.y);
  if (item.kind != DrawItem::Kind::Text && !area) return;
  switch (item.kind) {
    case DrawItem::Kind::Rect: DrawSolid(item.world, projection, item.min, item.min + size, paint); break;
    case DrawItem::Kind::Sprite: DrawSprite(item, projection, paint); break;
    case DrawItem::Kind::Text: DrawText(item, projection, paint); break;
  }
}

Renderer::Backdrop Renderer::FindBackdrop(const DrawList& list, const Projection& projection, Color background) {
  // Most screens start with a backdrop the size of the view: a clear gives the same pixels, and
  // whatever lies under it need not be drawn at all (on a software renderer this halves the pixels
  // a whole frame shades).
  Backdrop backdrop;
  ToPaint({background.r, background.g, background.b, 1}, backdrop.fill);
  const std::vector<DrawItem>& items = list.Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    Paint paint{};
    if (item.kind != DrawItem::Kind::Rect || item.world.b != 0 || item.world.c != 0 || !ToPaint(item.color, paint) ||
        paint.a != 255)
      continue;
    const Vec2 a = projection.ToClip(item.world.Apply({item.min.x, item.min.y, 0}));
    const Vec2 b = projection.ToClip(item.world.Apply({item.min.x + item.size.x, item.min.y + item.size.y, 0}));
    if (std::min(a.x, b.x) > -1 || std::max(a.x, b.x) < 1 || std::min(a.y, b.y) > -1 || std::max(a.y, b.y) < 1) continue;
    backdrop = {i + 1, paint};
  }
  return backdrop;
}

void Renderer::AddViewQuad(Paint paint) {
  const AtlasRegion white = atlas_->White(0);
  if (!white.Valid()) return;
  const float u = (white.u0 + white.u1) * 0.5f, v = (white.v0 + white.v1) * 0.5f;
  const QuadVertex corners[4] = {{-1, 1, u, v, paint.r, paint.g, paint.b, paint.a},
                                 {1, 1, u, v, paint.r, paint.g, paint.b, paint.a},
                                 {1, -1, u, v, paint.r, paint.g, paint.b, paint.a},
                                 {-1, -1, u, v, paint.r, paint.g, paint.b, paint.a}};
  batch_->Add(white.texture, corners);
}

void Renderer::DrawPass(const DrawList& list, const Projection& projection, const Backdrop& backdrop,
                        bool paintBackground) {
  batch_->Begin();
  if (paintBackground) {
    // A clear inside a small scissor costs llvmpipe a shader of its own, compiled on first use;
    // an opaque quad is drawn by the shader every item uses.
    AddViewQuad(backdrop.fill);
  } else {
    glClearColor(backdrop.fill.r / 255.0f, backdrop.fill.g / 255.0f, backdrop.fill.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  const std::vector<DrawItem>& items = list.Items();
  for (std::size_t i = backdrop.from; i < items.size(); ++i) DrawItemOf(items[i], projection);
  batch_->Flush();
}

void Renderer::RenderIntoTarget(const DrawList& list, Camera& camera, RenderTarget& target,
                                std::uint32_t screenFramebuffer) {
  const int w = target.width, h = target.height;
  ClearErrors();
  ColourFramebuffer framebuffer;
  std::string why;
  if (!framebuffer.Make(w, h, &why)) {
    Log::Error("Renderer: render target \"" + target.name + "\" cannot be drawn: " + why);
    target.pixels.clear();
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer);
    return;
  }
  glViewport(0, 0, w, h);
  glDisable(GL_SCISSOR_TEST);
  const Projection projection = Projection::For(&camera, w, h);
  DrawPass(list, projection, FindBackdrop(list, projection, camera.BackgroundColor()), false);
  // GL reads rows bottom first, which is how a render target keeps them.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  target.pixels.resize(target.ByteSize());
  for (std::size_t i = 0, n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h); i < n; ++i) {
    target.pixels[i * 3 + 0] = rgba[i * 4 + 0];
    target.pixels[i * 3 + 1] = rgba[i * 4 + 1];
    target.pixels[i * 3 + 2] = rgba[i * 4 + 2];
  }
  framebuffer.Free(screenFramebuffer);
}

void Renderer::DrawMain(const DrawList& list, Viewport viewport, int drawableWidth, int drawableHeight,
                        const std::vector<Box>* damage) {
  const Camera* camera = list.MainCamera();
  const bool drawable = drawableWidth > 0 && drawableHeight > 0;
  const int x0 = std::max(viewport.x, 0), y0 = std::max(viewport.y, 0);
  // In 64 bits: a nonsensical viewport must not overflow.
  const int x1 = drawable ? static_cast<int>(std::min<long long>(static_cast<long long>(viewport.x) + viewport.width, drawableWidth)) : 0;
  const int y1 = drawable ? static_cast<int>(std::min<long long>(static_cast<long long>(viewport.y) + viewport.height, drawableHeight)) : 0;
  const bool visible = drawable && viewport.width > 0 && viewport.height > 0 && x1 > x0 && y1 > y0;
  if (drawable && !damage) {
    glViewport(0, 0, drawableWidth, drawableHeight);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  if (visible) {
    // The whole viewport maps the camera's view, even where it hangs over the drawable's edge;
    // the scissor keeps the bars black.
    glViewport(viewport.x, viewport.y, std::min(viewport.width, maxViewport_[0]), std::min(viewport.height, maxViewport_[1]));
    const Projection projection = Projection::For(camera, viewport.width, viewport.height);
    const Backdrop backdrop = FindBackdrop(list, projection, camera ? camera->BackgroundColor() : Color{0, 0, 0, 1});
    glEnable(GL_SCISSOR_TEST);
    if (!damage) {
      glScissor(x0, y0, x1 - x0, y1 - y0);
      // A letterboxed view is a scissor inside the drawable, where a clear would cost a shader.
      const bool wholeDrawable = x0 == 0 && y0 == 0 && x1 == drawableWidth && y1 == drawableHeight;
      DrawPass(list, projection, backdrop, !wholeDrawable);
    } else {
      // Only the changed pixels: the bars around the viewport never change within one size.
      for (const Box& box : *damage) {
        const int dx0 = std::max(x0, box.x0), dy0 = std::max(y0, box.y0);
        const int dx1 = std::min(x1, box.x1), dy1 = std::min(y1, box.y1);
        if (dx1 <= dx0 || dy1 <= dy0) continue;
        glScissor(dx0, dy0, dx1 - dx0, dy1 - dy0);
        DrawPass(list, projection, backdrop, true);
      }
    }
    glDisable(GL_SCISSOR_TEST);
  }
}

void Renderer::SetRedrawChangesOnly(bool on) {
  changesOnly_ = on;
  lastMarks_.clear();
  havePicture_ = false;
  if (!on && kept_) {
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    kept_->Free(static_cast<std::uint32_t>(bound == static_cast<GLint>(kept_->framebuffer) ? 0 : bound));
    kept_.reset();
  }
}

void Renderer::SetScreenKeepsPicture(bool on) {
  if (on == screenKeeps_) return;
  screenKeeps_ = on;
  havePicture_ = false;
}

void Renderer::AddDamage(Box box) {
  const auto join = [](const Box& a, const Box& b) {
    return Box{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
  };
  for (;;) {
    // Whatever touches the box (or nearly) becomes part of it; the union may touch more.
    bool joined = false;
    for (std::size_t i = 0; i < damage_.size(); ++i) {
      const Box& d = damage_[i];
      if (d.x0 - kJoinGap < box.x1 && box.x0 - kJoinGap < d.x1 && d.y0 - kJoinGap < box.y1 && box.y0 - kJoinGap < d.y1) {
        box = join(box, d);
        damage_[i] = damage_.back();
        damage_.pop_back();
        joined = true;
        break;
      }
    }
    if (joined) continue;
    if (damage_.size() < kMostDamageBoxes) {
      damage_.push_back(box);
      return;
    }
    // One box too many: the pair (the new one included) whose union adds the fewest pixels. A
    // pair of kept boxes gives up its places, and the new box takes one of them.
    const auto waste = [&](const Box& p, const Box& q) { return join(p, q).Area() - p.Area() - q.Area(); };
    const std::size_t n = damage_.size();
    std::size_t bestI = 0, bestJ = n;  // bestJ == n: the new box with damage_[bestI]
    long long bestWaste = waste(damage_[0], box);
    for (std::size_t i = 0; i < n; ++i) {
      if (const long long w = waste(damage_[i], box); w < bestWaste) bestI = i, bestJ = n, bestWaste = w;
      for (std::size_t j = i + 1; j < n; ++j)
        if (const long long w = waste(damage_[i], damage_[j]); w < bestWaste) bestI = i, bestJ = j, bestWaste = w;
    }
    if (bestJ == n) {
      box = join(box, damage_[bestI]);
      damage_[bestI] = damage_.back();
      damage_.pop_back();
    } else {
      const Box merged = join(damage_[bestI], damage_[bestJ]);
      damage_[bestJ] = box;  // bestJ > bestI: the new box takes the later place, the earlier goes
      damage_[bestI] = damage_.back();
      damage_.pop_back();
      box = merged;
    }
    // The union goes in again: it may now touch another box.
  }
}

void Renderer::RenderKept(const DrawList& list, Viewport viewport, int drawableWidth, int drawableHeight,
                          std::uint32_t screenFramebuffer) {
  const Camera* camera = list.MainCamera();
  const int viewWidth = std::min(viewport.width, maxViewport_[0]), viewHeight = std::min(viewport.height, maxViewport_[1]);
  const Projection projection = Projection::For(camera, viewport.width, viewport.height);

  // What every item is drawn from, and the pixels of the quads it makes.
  marks_.clear();
  measuring_ = true;
  for (const DrawItem& item : list.Items()) {
    Hasher h;
    const Affine& m = item.world;
    h.Word(static_cast<std::uint64_t>(item.kind));
    h.Floats(m.a, m.b), h.Floats(m.c, m.d), h.Floats(m.tx, m.ty);
    h.Floats(item.min.x, item.min.y), h.Floats(item.size.x, item.size.y);
    h.Floats(item.color.r, item.color.g), h.Floats(item.color.b, item.color.a);
    for (const std::string* text : {item.name, item.language}) {
      h.Word(text != nullptr);  // no text is not the empty one
      if (text) h.Text(*text);
    }
    h.Word(static_cast<std::uint32_t>(item.fontSize)), h.Word(static_cast<std::uint64_t>(item.alignment));
    h.Word(item.bold);
    measured_[0] = measured_[1] = 1e30f;
    measured_[2] = measured_[3] = -1e30f;
    DrawItemOf(item, projection);
    ItemMark mark{h.Value()};
    if (measured_[2] >= measured_[0] && measured_[3] >= measured_[1]) {
      // Clip space to pixels, outward, with a pixel to spare for filtering at the edges.
      const auto px = [&](float c, int origin, int size) { return static_cast<double>(origin) + (c + 1.0) * 0.5 * size; };
      const auto clampInt = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
      mark.x0 = clampInt(std::floor(px(measured_[0], viewport.x, viewWidth)) - 1);
      mark.y0 = clampInt(std::floor(px(measured_[1], viewport.y, viewHeight)) - 1);
      mark.x1 = clampInt(std::ceil(px(measured_[2], viewport.x, viewWidth)) + 1);
      mark.y1 = clampInt(std::ceil(px(measured_[3], viewport.y, viewHeight)) + 1);
    }
    marks_.push_back(mark);
  }
  measuring_ = false;

  Hasher scene;
  scene.Word(static_cast<std::uint32_t>(drawableWidth)), scene.Word(static_cast<std::uint32_t>(drawableHeight));
  scene.Word(static_cast<std::uint32_t>(viewport.x)), scene.Word(static_cast<std::uint32_t>(viewport.y));
  scene.Word(static_cast<std::uint32_t>(viewport.width)), scene.Word(static_cast<std::uint32_t>(viewport.height));
  scene.Word(SpriteLibrary::Generation());
  if (camera) {
    const Vec3 p = camera->Position();
    scene.Floats(p.x, p.y), scene.Float(camera->OrthographicSize());
    const Color bg = camera->BackgroundColor();
    scene.Floats(bg.r, bg.g), scene.Float(bg.b);
  }
  scene.Text(Localization::CurrentLanguage());
  const std::uint64_t sceneHash = scene.Value();

  // Where the picture is kept: the screen itself, or a framebuffer of the renderer's own (made
  // afresh for a new size) that is copied to the screen.
  if (screenKeeps_ && kept_) {
    kept_->Free(screenFramebuffer);
    kept_.reset();
  }
  if (!screenKeeps_ && (!kept_ || kept_->width != drawableWidth || kept_->height != drawableHeight)) {
    if (kept_) kept_->Free(screenFramebuffer);
    kept_ = std::make_unique<ColourFramebuffer>();
    std::string why;
    if (!kept_->Make(drawableWidth, drawableHeight, &why)) {
      // Without a framebuffer of its own the window is drawn whole, as without this mode.
      Log::Error("Renderer: no framebuffer to keep the picture in (" + why + "): every frame is drawn whole");
      kept_.reset();
      changesOnly_ = false;
      glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer);
      DrawMain(list, viewport, drawableWidth, drawableHeight, nullptr);
      return;
    }
  }
  const std::uint32_t target = screenKeeps_ ? screenFramebuffer : kept_->framebuffer;
  bool whole = !havePicture_ || target != pictureTarget_ || sceneHash != lastScene_;

  damage_.clear();
  stats_.redrawnPixels = 0;
  if (!whole) {
    const std::size_t n = std::max(marks_.size(), lastMarks_.size());
    const auto add = [&](const ItemMark& m) {
      const Box box{std::max(m.x0, 0), std::max(m.y0, 0), std::min(m.x1, drawableWidth), std::min(m.y1, drawableHeight)};
      if (box.Area() > 0) AddDamage(box);
    };
    for (std::size_t i = 0; i < n; ++i) {
      const ItemMark* now = i < marks_.size() ? &marks_[i] : nullptr;
      const ItemMark* before = i < lastMarks_.size() ? &lastMarks_[i] : nullptr;
      if (now && before && *now == *before) continue;
      if (now) add(*now);
      if (before) add(*before);
    }
    for (const Box& box : damage_) stats_.redrawnPixels += box.Area();
    if (static_cast<double>(stats_.redrawnPixels) > kMostOfTheScreen * drawableWidth * drawableHeight) whole = true;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  if (whole) {
    stats_.redrawnPixels = static_cast<long long>(drawableWidth) * drawableHeight;
    DrawMain(list, viewport, drawableWidth, drawableHeight, nullptr);
  } else if (!damage_.empty()) {
    DrawMain(list, viewport, drawableWidth, drawableHeight, &damage_);
  }
  stats_.wholeFrame = whole;
  stats_.damageBoxes = whole ? 1 : static_cast<int>(damage_.size());
  lastMarks_.swap(marks_);
  lastScene_ = sceneHash;
  havePicture_ = true;
  pictureTarget_ = target;
  if (screenKeeps_) return;

  // The whole kept picture onto the screen, pixel for pixel.
  glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer);
  glViewport(0, 0, drawableWidth, drawableHeight);
  glDisable(GL_SCISSOR_TEST);
  batch_->DrawOpaque(kept_->texture);
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

void Renderer::Render(const DrawList& list, Viewport viewport, int drawableWidth, int drawableHeight) {
  stats_ = RendererStats{};
  if (!Ready()) return;
  try {
    batch_->ResetStats();
    // An atlas grown past its budget (many sizes of many texts) starts afresh between frames.
    if (atlas_->WantsReset()) atlas_->Clear();
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    const auto screenFramebuffer = static_cast<std::uint32_t>(bound);
    const bool drawable = drawableWidth > 0 && drawableHeight > 0;
    if (changesOnly_ && drawable) RenderKept(list, viewport, drawableWidth, drawableHeight, screenFramebuffer);
    else DrawMain(list, viewport, drawableWidth, drawableHeight, nullptr);
    const bool visible = drawable && viewport.width > 0 && viewport.height > 0;
    // Served even with nothing on screen (minimised).
    for (Camera* cam : list.RenderRequests()) {
      const std::shared_ptr<RenderTarget> target = cam->TargetTexture();
      if (target && cam->ConsumeRenderRequest()) RenderIntoTarget(list, *cam, *target, screenFramebuffer);
    }
    if (!list.RenderRequests().empty() && visible) glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    stats_.drawCalls = batch_->DrawCalls();
    stats_.quads = batch_->Quads();
    stats_.atlasPages = atlas_->PageCount();
    stats_.vertexBufferRenewals = batch_->BufferRenewals();
  } catch (const std::exception& e) {
    Log::Error(std::string("Renderer: frame failed: ") + e.what());
  } catch (...) {
    Log::Error("Renderer: frame failed");
  }
}

// Refuses bad rectangles before touching GL; `rgb` changes only on success.
bool Renderer::ReadPixels(int x, int y, int width, int height, std::vector<std::uint8_t>& rgb) const {
  if (!ready_ || x < 0 || y < 0 || width <= 0 || height <= 0) return false;
  const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
  // 16384 × 16384 pixels is the largest area let through, a gigabyte of RGBA.
  if (w * h > (std::size_t{1} << 28)) return false;
  std::vector<std::uint8_t> rgba(w * h * 4u);
  ClearErrors();
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (glGetError() != GL_NO_ERROR) return false;
  rgb.resize(w * h * 3u);
  for (std::size_t row = 0; row < h; ++row) {
    // GL delivers the bottom row first, so rows are taken from the end: with h = 3, output row 0
    // comes from source row 2.
    const std::uint8_t* src = &rgba[(h - 1 - row) * w * 4u];
    std::uint8_t* dst = &rgb[row * w * 3u];
    for (std::size_t i = 0; i < w; ++i) {
      dst[i * 3 + 0] = src[i * 4 + 0];
      dst[i * 3 + 1] = src[i * 4 + 1];
      dst[i * 3 + 2] = src[i * 4 + 2];
    }
  }
  return true;
}

}  // namespace Platform::Gles
