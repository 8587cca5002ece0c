#pragma once
// The driver's pictures drawn by the GLES renderer on an offscreen context (SDL's offscreen
// driver): what `shot` and the share pictures of the headless driver are drawn with, when the
// desktop parts are built. Only programs that link the SDL platform include this.
#include <string>

#include "app/driver/DriverHost.h"
#include "platform/sdl/OffscreenRenderer.h"

namespace Tessera {

class GlPictures final : public PictureRenderer {
public:
  explicit GlPictures(std::string fontDir = {}) : fontDir_(std::move(fontDir)) {}

  bool Start(std::string* error) override { return gl_.Start(fontDir_, error); }
  bool Started() const override { return gl_.Started(); }
  bool Draw(const Engine::DrawList& list, int width, int height, Engine::Picture& out, std::string* error) override {
    if (!gl_.Draw(list, width, height, out.rgb, error)) return false;
    out.width = width;
    out.height = height;
    return true;
  }
  void ServeRenderRequests(const Engine::DrawList& list) override { gl_.ServeRenderRequests(list); }

private:
  std::string fontDir_;
  Platform::Sdl::OffscreenRenderer gl_;
};

}  // namespace Tessera
