/*
 * Runs the screen copy once on a worker thread with its own EGL context. Start, on the thread that
 * holds the window's context, finds that context's display and config and passes them to the
 * worker by value. WarmUpIn builds a context and a small surface from them, does the copy and
 * releases everything. Finish joins the worker and hands over its message, so problem_ is never
 * read while the worker may write it.
 */
#include "platform/sdl/ScreenCopyWarmUpThread.h"

#include <EGL/egl.h>

#include <system_error>
#include <utility>

#include "platform/gles/ScreenCopyWarmUp.h"

namespace Platform::Sdl {
namespace {

// The worker's own context and a small surface of the window's config: drawn into, it has the
// window's pixel format, which the driver compiles the copy for.
std::string WarmUpIn(EGLDisplay display, EGLConfig config, int width, int height) {
  // EGL keeps the bound API for each thread separately, so the worker has to bind it itself.
  if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) return "no OpenGL ES through EGL on this thread";
  const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  // EGL_NO_CONTEXT as the share argument: the worker's GL objects stay apart from the window's.
  const EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) return "no GL context of its own (EGL error " + std::to_string(eglGetError()) + ")";
  const EGLint surfaceAttributes[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
  const EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
  std::string problem;
  if (surface == EGL_NO_SURFACE) {
    problem = "the window's config makes no small surface (EGL error " + std::to_string(eglGetError()) + ")";
  } else if (eglMakeCurrent(display, surface, surface, context) != EGL_TRUE) {
    problem = "its GL context could not be used (EGL error " + std::to_string(eglGetError()) + ")";
  } else {
    Gles::WarmUpScreenCopy(width, height, &problem);
    // Released first, since EGL puts off destroying a surface or context that is still current.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
  eglDestroyContext(display, context);
  eglReleaseThread();
  return problem;
}

}  // namespace

bool ScreenCopyWarmUpThread::Start(int drawableWidth, int drawableHeight) {
  // Assigning to a std::thread that is still joinable ends the process, so an earlier worker is
  // joined first and its message dropped.
  Finish();
  // hardware_concurrency may return 0 when the count is unknown; that also means no worker.
  if (std::thread::hardware_concurrency() < 2 || drawableWidth <= 0 || drawableHeight <= 0) return false;
  const EGLDisplay display = eglGetCurrentDisplay();
  const EGLContext current = eglGetCurrentContext();
  if (display == EGL_NO_DISPLAY || current == EGL_NO_CONTEXT) return false;
  EGLint id = 0, found = 0;
  EGLConfig config = nullptr;
  if (eglQueryContext(display, current, EGL_CONFIG_ID, &id) != EGL_TRUE) return false;
  // A config id names a single config, and eglChooseConfig ignores other attributes when one is
  // given, so room for one result is enough.
  const EGLint byId[] = {EGL_CONFIG_ID, id, EGL_NONE};
  if (eglChooseConfig(display, byId, &config, 1, &found) != EGL_TRUE || found < 1) return false;
  try {
    worker_ = std::thread([this, display, config, drawableWidth, drawableHeight] {
      problem_ = WarmUpIn(display, config, drawableWidth, drawableHeight);
    });
  } catch (const std::system_error&) {
    return false;  // no thread to be had: the first frame compiles the copy itself
  }
  return true;
}

std::string ScreenCopyWarmUpThread::Finish() {
  if (worker_.joinable()) worker_.join();
  // The exchange empties problem_, so a second Finish, such as the destructor's, returns nothing.
  return std::exchange(problem_, {});
}

}  // namespace Platform::Sdl
