#pragma once
// Batched textured quads: one dynamic vertex buffer, one static index buffer and one shader that
// multiplies the atlas texel by the vertex colour. Quads queue up until the texture changes or the
// buffer is full; then they go out in one draw call.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gles/QuadVertex.h"
#include "platform/gles/ShaderProgram.h"

namespace Platform::Gles {

class QuadBatch {
public:
  static constexpr int kMaxQuads = 4096;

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
  // The texture of the quads queued (or last drawn): untextured quads reuse it to avoid a flush.
  std::uint32_t CurrentTexture() const { return texture_; }

  int DrawCalls() const { return drawCalls_; }
  int Quads() const { return quads_; }
  void ResetStats() { drawCalls_ = quads_ = 0; }

private:
  ShaderProgram program_;
  std::uint32_t vertexBuffer_ = 0, indexBuffer_ = 0;
  int samplerUniform_ = -1;
  std::vector<QuadVertex> vertices_;
  std::uint32_t texture_ = 0;
  int drawCalls_ = 0, quads_ = 0;
};

}  // namespace Platform::Gles
