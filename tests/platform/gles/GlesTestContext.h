#pragma once
// An offscreen OpenGL ES 2 context for the renderer's tests, made with SDL's offscreen video
// driver (no display needed). Where none can be made the tests are skipped with the reason.
// Each test gets its own scene with a camera and a canvas in screen units (one canvas unit is one
// viewport pixel), and reads the framebuffer back as RGB rows from the top.
#include <gtest/gtest.h>

#include <SDL.h>
#include <GLES2/gl2.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/media/SpriteLibrary.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "platform/gles/Renderer.h"
#include "platform/sdl/GlesAttributes.h"

namespace Platform::Gles::Testing {
using namespace Engine;

struct Rgb {
  int r = 0, g = 0, b = 0;
};

class GlesTestContext : public ::testing::Test {
public:
  static constexpr int kDrawable = 320;  // the offscreen window's framebuffer, square

  static void SetUpTestSuite() {
    skipReason() = "";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      skipReason() = std::string("SDL video did not start: ") + SDL_GetError();
      return;
    }
    Platform::Sdl::AskForGles2Context();
    window() = SDL_CreateWindow("tessera-gles-test", 0, 0, kDrawable, kDrawable, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window()) {
      skipReason() = std::string("no offscreen GL window: ") + SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return;
    }
    context() = SDL_GL_CreateContext(window());
    if (!context() || SDL_GL_MakeCurrent(window(), context()) != 0) {
      skipReason() = std::string("no OpenGL ES 2 context: ") + SDL_GetError();
      TearDownTestSuite();
    }
  }

  static void TearDownTestSuite() {
    if (context()) SDL_GL_DeleteContext(context());
    if (window()) SDL_DestroyWindow(window());
    if (context() || window()) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    context() = nullptr;
    window() = nullptr;
  }

protected:
  void SetUp() override {
    if (!context()) GTEST_SKIP() << skipReason();
    SDL_GL_MakeCurrent(window(), context());
    std::string error;
    renderer = std::make_unique<Renderer>();
    ASSERT_TRUE(renderer->Init("", &error)) << error;
    UseViewport({0, 0, kDrawable, kDrawable});
    cameraObject = Object::Create("Main Camera");
    cameraObject->SetLocalPosition({0, 0, -10});
    camera = cameraObject->AddComponent<Camera>();
    camera->SetBackgroundColor(background);
    canvasObject = Object::Create("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    canvas->worldCamera = camera;
    canvas->Refresh();
  }

  void TearDown() override {
    if (renderer) renderer->Release();  // while the context is still current
    renderer.reset();
  }

  // The letterboxed area the scene is laid out for: the engine's screen is its size.
  void UseViewport(Viewport v) {
    viewport = v;
    Screen::SetSize(static_cast<float>(v.width), static_cast<float>(v.height));
    if (canvas) canvas->Refresh();
  }

  Object* AddImage(const std::string& name, const std::string& sprite, Vec2 centre, Vec2 size, Color tint = {1, 1, 1, 1},
                   Object* parent = nullptr) {
    Object* o = Object::Create(name, parent ? parent : canvasObject);
    o->SetAnchoredPosition(centre);
    o->SetSizeDelta(size);
    auto* image = o->AddComponent<Image>(sprite);
    image->SetColor(tint);
    return o;
  }

  // The frame's list, as the frame loop builds it after the step.
  const DrawList& List() {
    list.Build(scene);
    return list;
  }

  void Draw() {
    renderer->Render(List(), viewport, kDrawable, kDrawable);
    ASSERT_TRUE(renderer->ReadPixels(0, 0, kDrawable, kDrawable, pixels));
  }

  // A pixel of the last frame by drawable coordinates: x from the left, y from the bottom.
  Rgb Drawable(int x, int y) const {
    const std::size_t row = static_cast<std::size_t>(kDrawable - 1 - y);
    const std::size_t i = (row * kDrawable + static_cast<std::size_t>(x)) * 3;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  // A pixel by canvas coordinates: units from the viewport's centre, y up.
  Rgb CanvasPixel(float x, float y) const {
    return Drawable(viewport.x + viewport.width / 2 + static_cast<int>(std::floor(x)),
                    viewport.y + viewport.height / 2 + static_cast<int>(std::floor(y)));
  }

  static Rgb Expected(Color c) {
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
  }
  static bool NearWithin(Rgb a, Rgb b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
  }
  // The tolerance of a pixel check: drivers differ in rounding and filtering.
  static bool Near(Rgb a, Rgb b) { return NearWithin(a, b, 6); }

  static SDL_Window*& window() {
    static SDL_Window* w = nullptr;
    return w;
  }
  static SDL_GLContext& context() {
    static SDL_GLContext c = nullptr;
    return c;
  }
  static std::string& skipReason() {
    static std::string reason;
    return reason;
  }

  const Color background{0.08f, 0.09f, 0.12f, 1};
  Scene scene;
  std::unique_ptr<Renderer> renderer;
  DrawList list;
  Viewport viewport;
  Object* cameraObject = nullptr;
  Camera* camera = nullptr;
  Object* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  std::vector<std::uint8_t> pixels;
};

inline std::ostream& operator<<(std::ostream& os, Rgb c) { return os << "rgb(" << c.r << "," << c.g << "," << c.b << ")"; }

}  // namespace Platform::Gles::Testing
