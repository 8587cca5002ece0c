#include "platform/web/WebPlatform.h"

#include <emscripten/emscripten.h>

#include <unistd.h>

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "platform/gles/Renderer.h"
#include "platform/gles/ThaiWords.h"
#include "platform/gles/Viewport.h"

namespace Platform::Web {
using namespace Engine;
namespace {
constexpr const char* kCanvas = "#canvas";
const char* const kWindow = EMSCRIPTEN_EVENT_TARGET_WINDOW;
constexpr const char* kThaiDictionary = "thbrk.tri";  // beside the fonts, fetched when Thai is chosen

WebPlatform* Self(void* user) { return static_cast<WebPlatform*>(user); }

Vec2 Css(long x, long y) { return {static_cast<float>(x), static_cast<float>(y)}; }

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  WebPlatform* self = Self(user);
  const Vec2 at = Css(e->targetX, e->targetY);
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (e->button == 0) self->Input().MouseDown(at, self->Geometry());
      if (e->button == 3) self->OnBack();  // the mouse's own back button
      break;
    case EMSCRIPTEN_EVENT_MOUSEMOVE: self->Input().MouseMove(at, self->Geometry()); break;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (e->button == 0) self->Input().MouseUp(at, self->Geometry());
      break;
    default: break;
  }
  return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  WebPlatform* self = Self(user);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const Vec2 at = Css(t.targetX, t.targetY);
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART: self->Input().TouchStart(t.identifier, at, self->Geometry()); break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE: self->Input().TouchMove(t.identifier, at, self->Geometry()); break;
      default: self->Input().TouchEnd(t.identifier, at, self->Geometry()); break;  // end and cancel
    }
  }
  // Handled: the browser neither scrolls nor makes up mouse events from the touch.
  return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  Key key;
  const std::string code = e->code;
  if (code == "Escape" || code == "BrowserBack")
    key = Key::Back;
  else if (code == "KeyC")
    key = Key::C;
  else
    return EM_FALSE;  // the browser's own keys keep working
  if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
    if (!e->repeat) Engine::Input::QueueKeyDown(key);
  } else {
    Engine::Input::QueueKeyUp(key);
  }
  return EM_TRUE;
}

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  Self(user)->OnVisibility(e->hidden != 0);
  return EM_FALSE;
}
}  // namespace

WebPlatform::WebPlatform() = default;

WebPlatform::~WebPlatform() {
  emscripten_html5_remove_all_event_listeners();
  if (context_) {
    emscripten_webgl_make_context_current(context_);
    renderer_.reset();
    emscripten_webgl_destroy_context(context_);
  }
}

double WebPlatform::Now() { return emscripten_get_now() / 1000.0; }

bool WebPlatform::Init(const std::string& fontDir, std::string* error) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_FALSE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.majorVersion = 1;  // WebGL 1 is OpenGL ES 2.0
  attributes.minorVersion = 0;
  context_ = emscripten_webgl_create_context(kCanvas, &attributes);
  if (context_ <= 0) {
    context_ = 0;
    if (error) *error = "this browser gives the page no WebGL; Tessera needs it to draw";
    return false;
  }
  emscripten_webgl_make_context_current(context_);
  renderer_ = std::make_unique<Gles::Renderer>();
  fontDir_ = fontDir;
  // Thai's word dictionary is fetched when Thai is chosen (see ReloadFonts).
  Gles::ThaiWords::WaitForDictionary();
  std::string why;
  if (!renderer_->Init(fontDir, &why)) {
    if (error) *error = why.empty() ? std::string("the renderer could not start") : why;
    return false;
  }

  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouse);
  // Moves and releases anywhere on the page: a drag that leaves the canvas still ends.
  emscripten_set_mousemove_callback(kWindow, this, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(kWindow, this, EM_TRUE, OnMouse);
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_keydown_callback(kWindow, this, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(kWindow, this, EM_TRUE, OnKey);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibilityChange);
  EmscriptenVisibilityChangeEvent visibility;
  if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden) OnVisibility(true);
  UpdateGeometry(nullptr);
  return true;
}

bool WebPlatform::ReloadFonts(std::string* error) {
  if (!context_ || !renderer_) return false;
  emscripten_webgl_make_context_current(context_);
  // Thai's dictionary, once fetched, is beside the fonts; Thai texts wrap between words from the
  // next time they are laid out (the renderer's start below drops its kept layouts).
  const std::string dictionary = fontDir_ + "/" + kThaiDictionary;
  if (Gles::ThaiWords::Status() == Gles::ThaiWords::State::Waiting && access(dictionary.c_str(), R_OK) == 0)
    Gles::ThaiWords::UseDictionary(dictionary);
  // A new renderer: the atlas and caches of the one in use were made with the old faces. It takes
  // over only once it has started, so a start that fails (the fonts' list unreadable) leaves the
  // page drawing with the faces it had rather than blank.
  auto fresh = std::make_unique<Gles::Renderer>();
  if (!fresh->Init(fontDir_, error)) return false;
  renderer_ = std::move(fresh);  // the old one frees its GL objects as it goes; the context is current
  notices_.push_back(Notice::Redraw);
  return true;
}

void WebPlatform::OnVisibility(bool hidden) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  if (hidden) input_.ReleaseAll();  // anything that takes the pointer away ends a drag
  notices_.push_back(hidden ? Notice::Hidden : Notice::Visible);
  if (!hidden) notices_.push_back(Notice::Redraw);
}

std::vector<WebPlatform::Notice> WebPlatform::TakeNotices() {
  std::vector<Notice> out;
  out.swap(notices_);
  return out;
}

const Sdl::Letterbox& WebPlatform::UpdateGeometry(const Scene* scene) {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int ww = static_cast<int>(std::lround(cssW)), wh = static_cast<int>(std::lround(cssH));
  const int dw = static_cast<int>(std::lround(cssW * ratio)), dh = static_cast<int>(std::lround(cssH * ratio));
  int bufferW = 0, bufferH = 0;
  emscripten_get_canvas_element_size(kCanvas, &bufferW, &bufferH);
  if (dw > 0 && dh > 0 && (bufferW != dw || bufferH != dh)) {
    emscripten_set_canvas_element_size(kCanvas, dw, dh);  // clears it: draw again
    notices_.push_back(Notice::Redraw);
  }
  geometry_ = Sdl::Letterbox::Fit(ww, wh, dw, dh, Sdl::Letterbox::ReferenceOf(scene));
  // Every frame: a driver's start sets the screen to its own default size.
  Screen::SetSize(static_cast<float>(geometry_.width), static_cast<float>(geometry_.height));
  return geometry_;
}

void WebPlatform::Draw(const DrawList& list) {
  const Gles::Viewport viewport{geometry_.x, geometry_.y, geometry_.width, geometry_.height};
  renderer_->Render(list, viewport, geometry_.drawableWidth, geometry_.drawableHeight);
}

void WebPlatform::ServeRenderRequests(const DrawList& list) { renderer_->Render(list, Gles::Viewport{0, 0, 0, 0}, 0, 0); }

}  // namespace Platform::Web
