/*
 * Creates a texture and a framebuffer that draws into it, after checking the size against the
 * driver's limits, and deletes the pair again. The GL names are recorded before the completeness
 * check, so one cleanup path serves both a failed creation and a normal release.
 */
#include "platform/gles/ColourFramebuffer.h"

#include <GLES2/gl2.h>

#include <algorithm>

namespace Platform::Gles {

bool ColourFramebuffer::Make(int w, int h, std::string* error) {
  // Lets an existing object be made again at another size without leaking the old pair.
  Free();
  GLint maxTexture = 0, maxViewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
  // The smaller limit counts: a viewport of 8192 with textures of 4096 allows 4096. A viewport
  // limit reported as 0 is ignored.
  const int maxW = maxViewport[0] > 0 ? std::min<int>(maxViewport[0], maxTexture) : maxTexture;
  const int maxH = maxViewport[1] > 0 ? std::min<int>(maxViewport[1], maxTexture) : maxTexture;
  if (w <= 0 || h <= 0 || w > maxW || h > maxH) {
    if (error)
      *error = std::to_string(w) + " x " + std::to_string(h) + " px is past the GL limit of " + std::to_string(maxW) +
               " x " + std::to_string(maxH) + " px";
    return false;
  }
  GLuint tex = 0, fb = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  // GL ES 2 samples a texture whose sides are not powers of two only without mipmaps and with
  // clamped edges; the default filter and wrap modes would leave it incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &fb);
  glBindFramebuffer(GL_FRAMEBUFFER, fb);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
  texture = tex;
  framebuffer = fb;
  width = w;
  height = h;
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Free();
    if (error)
      *error = "the GL driver cannot draw into a framebuffer of " + std::to_string(w) + " x " + std::to_string(h) +
               " px (status " + std::to_string(status) + ")";
    return false;
  }
  return true;
}

void ColourFramebuffer::Free(std::uint32_t bindAfter) {
  if (!framebuffer && !texture) return;
  // Bound before the deletion, since deleting the bound framebuffer would drop the binding to 0
  // instead of `bindAfter`.
  glBindFramebuffer(GL_FRAMEBUFFER, bindAfter);
  if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
  if (texture) glDeleteTextures(1, &texture);
  framebuffer = texture = 0;
  width = height = 0;
}

}  // namespace Platform::Gles
