/*
 * Gathers textured quads in memory and draws each run that shares a texture with one GL call. Init
 * builds the shader program and buffers and must succeed first; Begin then sets the GL state, Add
 * queues quads, and a closing Flush is needed to draw the last run. Each flush appends its
 * vertices to one large vertex buffer, whose fill position carries on across Begin, and takes
 * fresh storage when the next run would not fit. Quads are drawn in the order they were added, so
 * later ones blend over earlier ones.
 */
#include "platform/gles/QuadBatch.h"

#include <GLES2/gl2.h>

#include <cstddef>

namespace Platform::Gles {
namespace {

// Fixed attribute slots: Init ties them to the shader's names, and Begin and PointAttributesAt use
// the same numbers.
constexpr GLuint kPosition = 0, kTexCoord = 1, kColor = 2;
constexpr std::size_t kBufferVertices = static_cast<std::size_t>(QuadBatch::kBufferQuads) * 4u;
constexpr auto kBufferBytes = static_cast<GLsizeiptr>(kBufferVertices * sizeof(QuadVertex));

// The attributes read from `first` vertices into the buffer: GL ES 2 has no base vertex, so a
// draw from the middle of the buffer moves the pointers instead.
void PointAttributesAt(std::size_t first) {
  const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
  const std::size_t base = first * sizeof(QuadVertex);
  glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + offsetof(QuadVertex, x)));
  glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + offsetof(QuadVertex, u)));
  // Normalised, so the colour bytes 0 to 255 reach the shader as 0.0 to 1.0.
  glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(base + offsetof(QuadVertex, r)));
}

// Positions pass through unchanged, so corners must already be in clip space.
const char* kVertexShader = R"(#version 100
attribute vec2 aPosition;
attribute vec2 aTexCoord;
attribute vec4 aColor;
varying vec2 vTexCoord;
varying vec4 vColor;
void main() {
  vTexCoord = aTexCoord;
  vColor = aColor;
  gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

// Texels and colours are both premultiplied, so the product is too.
const char* kFragmentShader = R"(#version 100
precision mediump float;
uniform sampler2D uAtlas;
varying vec2 vTexCoord;
varying vec4 vColor;
void main() {
  gl_FragColor = texture2D(uAtlas, vTexCoord) * vColor;
}
)";

}  // namespace

QuadBatch::~QuadBatch() { Release(); }

// Deletes GL objects, so their context must be current, also when the destructor calls this.
void QuadBatch::Release() {
  program_.Release();
  if (vertexBuffer_) {
    const GLuint b = vertexBuffer_;
    glDeleteBuffers(1, &b);
  }
  if (indexBuffer_) {
    const GLuint b = indexBuffer_;
    glDeleteBuffers(1, &b);
  }
  // Zeroed names make a second Release harmless.
  vertexBuffer_ = indexBuffer_ = 0;
  vertices_.clear();
  bufferUsed_ = 0;
  texture_ = 0;
}

bool QuadBatch::Init(std::string* error) {
  Release();
  if (!program_.Build(kVertexShader, kFragmentShader,
                      {{kPosition, "aPosition"}, {kTexCoord, "aTexCoord"}, {kColor, "aColor"}}, error))
    return false;
  samplerUniform_ = program_.Uniform("uAtlas");

  std::vector<GLushort> indices;
  indices.reserve(static_cast<std::size_t>(kMaxQuads) * 6u);
  for (int q = 0; q < kMaxQuads; ++q) {
    // Indices are 16 bits wide, so kMaxQuads * 4 must not exceed 65536.
    const auto base = static_cast<GLushort>(q * 4);
    // Two triangles per quad sharing the diagonal from corner 0 to 2: quad 1 gets 4, 5, 6, 4, 6,
    // 7. Corners must therefore be given in order around the edge.
    for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<GLushort>(base + k));
  }
  GLuint buffers[2] = {0, 0};
  glGenBuffers(2, buffers);
  vertexBuffer_ = buffers[0];
  indexBuffer_ = buffers[1];
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // Reserves the storage without filling it; Flush uploads into it piece by piece.
  glBufferData(GL_ARRAY_BUFFER, kBufferBytes, nullptr, GL_DYNAMIC_DRAW);
  bufferUsed_ = 0;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
               GL_STATIC_DRAW);
  if (!vertexBuffer_ || !indexBuffer_ || glGetError() != GL_NO_ERROR) {
    if (error) *error = "could not create the vertex buffers";
    Release();
    return false;
  }
  // Room for a full batch up front, so Add does not reallocate while drawing.
  vertices_.reserve(static_cast<std::size_t>(kMaxQuads) * 4u);
  return true;
}

void QuadBatch::Begin() {
  // Quads still waiting are dropped, not drawn; Flush before beginning again.
  vertices_.clear();
  texture_ = 0;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_BLEND);
  // Blending for premultiplied colours: white at half alpha, stored as 0.5, over 0.2 gives 0.5 +
  // 0.2 * 0.5 = 0.6.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glUseProgram(program_.Id());
  glActiveTexture(GL_TEXTURE0);
  // Applies to the program in use, so it has to follow glUseProgram.
  glUniform1i(samplerUniform_, 0);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glEnableVertexAttribArray(kPosition);
  glEnableVertexAttribArray(kTexCoord);
  glEnableVertexAttribArray(kColor);
}

void QuadBatch::Add(std::uint32_t texture, const QuadVertex (&corners)[4]) {
  // The waiting quads belong to the old texture, so they are drawn before `texture_` changes.
  // Alternating between textures costs a draw call at each switch.
  if (texture != texture_ || vertices_.size() >= static_cast<std::size_t>(kMaxQuads) * 4u) {
    Flush();
    texture_ = texture;
  }
  vertices_.insert(vertices_.end(), corners, corners + 4);
}

void QuadBatch::Flush() {
  if (vertices_.empty()) return;
  const auto quads = static_cast<int>(vertices_.size() / 4u);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // Counted in vertices, not bytes. A run is never split: if it does not fit in what is left, it
  // starts at 0 in the new storage.
  if (bufferUsed_ + vertices_.size() > kBufferVertices) {
    // Full: fresh storage, so the driver need not wait for earlier draws to finish with the old.
    glBufferData(GL_ARRAY_BUFFER, kBufferBytes, nullptr, GL_DYNAMIC_DRAW);
    bufferUsed_ = 0;
    ++renewals_;
  }
  glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(bufferUsed_ * sizeof(QuadVertex)),
                  static_cast<GLsizeiptr>(vertices_.size() * sizeof(QuadVertex)), vertices_.data());
  // The pointers refer to the buffer bound to GL_ARRAY_BUFFER at this moment, so the bind above
  // has to come first.
  PointAttributesAt(bufferUsed_);
  // Indices start at 0 for every run, because the attribute pointers were moved to its first
  // vertex. The index buffer is the one Begin bound.
  glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
  // The next flush writes behind these vertices instead of over data the GPU may still be reading.
  bufferUsed_ += vertices_.size();
  ++drawCalls_;
  quads_ += quads;
  vertices_.clear();
}

void QuadBatch::DrawOpaque(std::uint32_t texture) {
  Begin();
  // Has to follow Begin, which turns blending on; without it the texture replaces what the target
  // held.
  glDisable(GL_BLEND);
  // Covers the whole of clip space, with v = 1 along the top edge, so the texture's first row
  // lands at the bottom.
  const QuadVertex corners[4] = {{-1, 1, 0, 1}, {1, 1, 1, 1}, {1, -1, 1, 0}, {-1, -1, 0, 0}};
  Add(texture, corners);
  Flush();
  // Restores the state Begin promises, so further quads can be added without another Begin.
  glEnable(GL_BLEND);
}

}  // namespace Platform::Gles
