#pragma once
// Batched textured quads: one dynamic vertex buffer, one static index buffer and one shader that
// multiplies the atlas texel by the vertex colour. Quads queue up until the texture changes or a
// draw call's worth is queued; then they go out in one draw call.
//
// The vertex buffer is written front to back, each flush after the last one, across frames; only
// when it is full is its storage given back to the driver for a fresh one (so the driver never
// waits for a draw still reading the part being written). A steady frame therefore reallocates
// nothing: the storage is renewed once every kBufferQuads quads drawn.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gles/QuadVertex.h"
#include "platform/gles/ShaderProgram.h"

namespace Platform::Gles {

class QuadBatch {
public:
  // Quads in one draw call (what the 16-bit index buffer reaches).
  static constexpr int kMaxQuads = 4096;
  // Quads the vertex buffer holds.
  static constexpr int kBufferQuads = 2 * kMaxQuads;

  QuadBatch() = default;
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  bool Init(std::string* error);
  void Release();
  // Puts the GL state the batch draws with in place; at the start of every pass.
  void Begin();
  // Corners in order around the quad (two triangles: 0-1-2 and 0-2-3).
  void Add(std::uint32_t texture, const QuadVertex (&corners)[4]);
  void Flush();
  // The whole of `texture` over the whole viewport, unblended, in a pass of its own: the kept
  // picture onto the screen.
  void DrawOpaque(std::uint32_t texture);
  // The texture of the quads queued (or last drawn): untextured quads reuse it to avoid a flush.
  std::uint32_t CurrentTexture() const { return texture_; }

  int DrawCalls() const { return drawCalls_; }
  int Quads() const { return quads_; }
  // Times the vertex buffer's storage was renewed (the buffer was full).
  int BufferRenewals() const { return renewals_; }
  void ResetStats() { drawCalls_ = quads_ = renewals_ = 0; }

private:
  ShaderProgram program_;
  std::uint32_t vertexBuffer_ = 0, indexBuffer_ = 0;
  int samplerUniform_ = -1;
  std::vector<QuadVertex> vertices_;
  std::size_t bufferUsed_ = 0;  // vertices written into the buffer's current storage
  std::uint32_t texture_ = 0;
  int drawCalls_ = 0, quads_ = 0, renewals_ = 0;
};

}  // namespace Platform::Gles
