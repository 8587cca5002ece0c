// The screen copy made ahead: on a worker in a GL context of its own, leaving the game thread's
// context and framebuffer as they were. Skipped where there is no GL.
#include <gtest/gtest.h>
#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <string>
#include <thread>

#include "platform/gles/ColourFramebuffer.h"
#include "platform/gles/ScreenCopyWarmUp.h"
#include "platform/sdl/ScreenCopyWarmUpThread.h"
#include "tests/platform/gles/GlesTestContext.h"

namespace Platform::Gles::Testing {
namespace {

class ScreenCopyWarmUpPicture : public GlesTestContext {};

TEST_F(ScreenCopyWarmUpPicture, TheWorkerCopiesInAContextOfItsOwnAndLeavesOursAlone) {
  const EGLContext ours = eglGetCurrentContext();
  ASSERT_NE(ours, EGL_NO_CONTEXT);
  Sdl::ScreenCopyWarmUpThread warmUp;
  if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one core: nothing is started";
  ASSERT_TRUE(warmUp.Start(kDrawable, kDrawable));
  // The game thread draws on while the worker runs.
  AddImage("red", "", {0, 0}, {64, 64}, {1, 0, 0, 1});
  Draw();
  EXPECT_EQ(warmUp.Finish(), "");
  EXPECT_FALSE(warmUp.Running());
  EXPECT_EQ(eglGetCurrentContext(), ours);
  Draw();
  EXPECT_PRED2(Near, CanvasPixel(0, 0), (Rgb{255, 0, 0}));
  EXPECT_PRED2(Near, CanvasPixel(100, 100), Expected(background));
}

TEST_F(ScreenCopyWarmUpPicture, NothingStartsWithoutAContextOrASize) {
  Sdl::ScreenCopyWarmUpThread warmUp;
  EXPECT_FALSE(warmUp.Start(0, kDrawable));
  EXPECT_FALSE(warmUp.Start(kDrawable, -1));
  bool started = true;
  std::thread([&] { started = warmUp.Start(kDrawable, kDrawable); }).join();  // no context current there
  EXPECT_FALSE(started);
  EXPECT_FALSE(warmUp.Running());
  EXPECT_EQ(warmUp.Finish(), "");
}

TEST_F(ScreenCopyWarmUpPicture, TheCopyLeavesTheBoundFramebufferBoundAndRefusesAPictureTooBig) {
  ColourFramebuffer target;
  std::string error;
  ASSERT_TRUE(target.Make(16, 16, &error)) << error;
  EXPECT_TRUE(WarmUpScreenCopy(kDrawable, kDrawable, &error)) << error;
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), target.framebuffer);
  EXPECT_FALSE(WarmUpScreenCopy(1 << 20, 8, &error));
  EXPECT_NE(error.find("GL limit"), std::string::npos) << error;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), target.framebuffer);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  target.Free();
}

}  // namespace
}  // namespace Platform::Gles::Testing
