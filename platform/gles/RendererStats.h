#pragma once
// What the last Render call drew: draw calls and quads over all its passes, and atlas pages in use.
namespace Platform::Gles {

struct RendererStats {
  int drawCalls = 0;
  int quads = 0;
  int atlasPages = 0;
};

}  // namespace Platform::Gles
