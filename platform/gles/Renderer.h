#pragma once
// The OpenGL ES 2.0 renderer, shared by the desktop and the browser builds (no window system in
// here: the platform makes the context current and says where to draw). Each frame it draws the
// engine's draw list (engine/render/DrawList.h) in its order as batched textured quads from one
// atlas, projected through the list's main camera; later items land on top. Cameras with an
// off-screen target and a pending render request get the same list drawn into their target,
// read back.
//
// Every GL call needs the context Init ran with to be current, the destructor's included: destroy
// the renderer (or call Release) before the context.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "platform/gles/Projection.h"
#include "platform/gles/RendererStats.h"
#include "platform/gles/Viewport.h"

namespace Engine {
class Camera;
class DrawList;
struct DrawItem;
struct RenderTarget;
}  // namespace Engine

namespace Platform::Gles {

class FontSet;
class GlyphCache;
class QuadBatch;
class SpriteCache;
class TextureAtlas;
struct AtlasRegion;
struct ColourFramebuffer;
struct LaidText;

class Renderer {
public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Loads the fonts `fontDir` lists in its fonts.tsv (empty: DefaultFontDir()), checks the current
  // context and builds the shader. False, with what to do in `error`, when the fonts or a GL feature
  // are missing; the renderer then draws nothing.
  bool Init(const std::string& fontDir, std::string* error);
  // Init in two halves, for a start that overlaps them: the fonts (no GL; a bad line of fonts.tsv
  // is logged), and the GL objects (logs nothing, so it may run on a thread that holds the
  // context while another loads the fonts). The renderer is ready once both have succeeded.
  bool LoadFonts(const std::string& fontDir, std::string* error);
  bool StartGl(std::string* error);
  // Has the GL driver compile, before the first frame, what drawing the items needs (some compile
  // a shader for each combination of blending, texture and target format, at its first draw): the
  // atlas's first page is made, and one transparent quad drawn from it through the batch into
  // where the items will be drawn: a small scratch picture in the kept picture's format, or the
  // bound framebuffer (left as it was). Call it after SetRedrawChangesOnly and
  // SetScreenKeepsPicture. Logs nothing; false, with the reason, when the page or the scratch
  // picture cannot be made (the first frame then does without).
  bool WarmUp(std::string* error);
  // The fonts beside the running program: fonts/ in a build folder (made by the build), else
  // ../share/tessera/fonts where it is installed.
  static std::string DefaultFontDir();
  bool Ready() const { return ready_ && fonts_; }
  // Frees every GL object. The context must still be current.
  void Release();

  // Draws one frame into the currently bound framebuffer of drawableWidth × drawableHeight pixels:
  // black outside `viewport`, the main camera's background inside it, then the list's items. With
  // an empty viewport nothing is drawn, but render requests are still served. Never throws; a
  // failure is logged.
  void Render(const Engine::DrawList& list, Viewport viewport, int drawableWidth, int drawableHeight);

  // Pixels of the currently bound framebuffer (after Render: the screen's, before the swap), (x, y)
  // the lower-left corner of a rectangle inside it, as RGB rows from top to bottom, as picture files
  // keep them. False for an empty or negative rectangle or a GL error.
  bool ReadPixels(int x, int y, int width, int height, std::vector<std::uint8_t>& rgb) const;

  const RendererStats& Stats() const { return stats_; }

  // The window's frames: the picture is kept in a framebuffer of the renderer's own between frames,
  // each frame redraws only the pixels of draw items that changed since the last one (where they
  // were and where they are now) and the whole kept picture is then copied to the bound
  // framebuffer. The first frame, a new size, a new camera view, background, language or sprite
  // set, and changes over most of the screen are drawn whole. Off (the default), every frame is
  // drawn whole, straight into the bound framebuffer.
  void SetRedrawChangesOnly(bool on);
  // With changes-only redraws: the bound framebuffer still holds the last frame's picture when the
  // next frame is drawn (a pbuffer, or a window whose swaps preserve the back buffer), so the
  // changed pixels are redrawn straight into it, with no picture of the renderer's own and no copy.
  // Each frame must then be drawn into the same framebuffer; a different one is drawn whole.
  void SetScreenKeepsPicture(bool on);
  // The next changes-only frame is drawn whole (the screen may have lost what it showed).
  void ForgetPicture() { havePicture_ = false; }

private:
  // Colour and texture of what one component draws, premultiplied.
  struct Paint {
    std::uint8_t r, g, b, a;
  };

  // A box of pixels of the drawable, lower-left origin, x1 and y1 past its last pixel.
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    long long Area() const { return x1 > x0 && y1 > y0 ? static_cast<long long>(x1 - x0) * (y1 - y0) : 0; }
  };

  // What a pass starts from: the colour it is filled with and the first item drawn over it. Items
  // under the last opaque plain rectangle that covers the whole view are hidden by it: they are
  // left out, and that rectangle's colour fills the pass instead of the camera's background.
  struct Backdrop {
    std::size_t from = 0;
    Paint fill{0, 0, 0, 255};
  };
  static Backdrop FindBackdrop(const Engine::DrawList& list, const Projection& projection, Engine::Color background);
  // Fills the bound framebuffer (inside the scissor, if one is set) with the backdrop's colour, by a
  // clear or (paintBackground) an opaque quad, and draws the list's items from the backdrop on.
  void DrawPass(const Engine::DrawList& list, const Projection& projection, const Backdrop& backdrop,
                bool paintBackground);
  // Adds to the batch a quad of one colour over the whole view (clip space), from the first page's
  // white block.
  void AddViewQuad(Paint paint);
  void DrawItemOf(const Engine::DrawItem& item, const Projection& projection);
  // Draws the main picture (black bars, the background, the items) into the bound framebuffer,
  // all of it (damage null) or only inside the boxes of `damage`.
  void DrawMain(const Engine::DrawList& list, Viewport viewport, int drawableWidth, int drawableHeight,
                const std::vector<Box>* damage);
  // The changes-only frame: finds what changed and redraws it, into the kept framebuffer (then
  // copied to the screen) or, when the screen keeps its picture, straight into the screen.
  void RenderKept(const Engine::DrawList& list, Viewport viewport, int drawableWidth, int drawableHeight,
                  std::uint32_t screenFramebuffer);
  // Adds a changed box to damage_, joined with every box it touches, keeping at most a few boxes
  // (the two whose union wastes the least are joined when there are too many).
  void AddDamage(Box box);
  void DrawSprite(const Engine::DrawItem& item, const Projection& projection, Paint paint);
  void DrawText(const Engine::DrawItem& item, const Projection& projection, Paint paint);
  void DrawSolid(const Engine::Affine& world, const Projection& projection, Engine::Vec2 min, Engine::Vec2 max,
                 Paint paint);
  void DrawRegion(const Engine::Affine& world, const Projection& projection, Engine::Vec2 min, Engine::Vec2 max,
                  const AtlasRegion& region, float u0, float v0, float u1, float v1, Paint paint);
  void RenderIntoTarget(const Engine::DrawList& list, Engine::Camera& camera, Engine::RenderTarget& target,
                        std::uint32_t screenFramebuffer);
  static bool ToPaint(Engine::Color color, Paint& out);

  // A text's lines, fitted to its label (TextLayout::Fit), for as long as its words, size, label,
  // weight and language stay the same.
  const LaidText& Layout(const Engine::DrawItem& item, float width, float height);

  std::unique_ptr<FontSet> fonts_;
  std::unordered_map<std::string, LaidText> layouts_;
  std::unique_ptr<TextureAtlas> atlas_;
  std::unique_ptr<SpriteCache> sprites_;
  std::unique_ptr<GlyphCache> glyphs_;
  std::unique_ptr<QuadBatch> batch_;
  RendererStats stats_;

  // What one draw item covered in the last kept frame: a hash of everything it is drawn from and
  // the pixel box of the quads it made (empty when x1 <= x0).
  struct ItemMark {
    std::uint64_t hash = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const ItemMark&) const = default;
  };
  bool changesOnly_ = false;
  bool measuring_ = false;     // DrawRegion only grows measured_ instead of drawing
  float measured_[4] = {0, 0, 0, 0};  // clip-space box of the item being measured
  std::vector<ItemMark> marks_, lastMarks_;
  std::vector<Box> damage_;
  std::uint64_t lastScene_ = 0;  // the kept picture's camera view, background, language, sizes
  bool screenKeeps_ = false;
  bool havePicture_ = false;         // a picture from the last changes-only frame is there to change
  std::uint32_t pictureTarget_ = 0;  // the framebuffer it is in
  std::unique_ptr<ColourFramebuffer> kept_;
  int maxTextureSize_ = 0;
  int maxViewport_[2] = {0, 0};
  bool ready_ = false;
};

}  // namespace Platform::Gles
