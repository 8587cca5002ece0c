#include "platform/gles/ScreenCopyWarmUp.h"

#include <GLES2/gl2.h>

#include "platform/gles/ColourFramebuffer.h"
#include "platform/gles/QuadBatch.h"

namespace Platform::Gles {

bool WarmUpScreenCopy(int width, int height, std::string* error) {
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  const auto target = static_cast<std::uint32_t>(bound);
  QuadBatch batch;
  if (!batch.Init(error)) return false;
  ColourFramebuffer picture;
  if (!picture.Make(width, height, error)) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    return false;
  }
  // The same state as the renderer's copy: its program, its picture's texture, its target.
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  batch.DrawOpaque(picture.texture);
  glFinish();
  picture.Free(target);
  return true;
}

}  // namespace Platform::Gles
