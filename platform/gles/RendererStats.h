#pragma once
// What the last Render call drew: draw calls and quads over all its passes, atlas pages in use,
// and how often the quad batch had to renew its vertex buffer's storage.
namespace Platform::Gles {

struct RendererStats {
  int drawCalls = 0;
  int quads = 0;
  int atlasPages = 0;
  int vertexBufferRenewals = 0;
  // With changes-only redraws: whether the frame was drawn whole, and how many pixels were redrawn.
  bool wholeFrame = true;
  long long redrawnPixels = 0;
  int damageBoxes = 0;  // the boxes the changed pixels were redrawn in (1 for a whole frame)
};

}  // namespace Platform::Gles
