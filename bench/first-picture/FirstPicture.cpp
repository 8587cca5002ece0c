// What the GL driver alone costs before a first picture: SDL's window and an OpenGL ES 2 context,
// the game's quad program (the same two shaders as platform/gles/QuadBatch), and one blended,
// textured quad drawn and finished. The game cannot show its first frame sooner than this on the
// same machine and driver; docs/performance.md compares the two.
//   SDL_VIDEODRIVER=offscreen XDG_CACHE_HOME="$(mktemp -d)" build/tessera-first-picture
#include <SDL.h>
#include <GLES2/gl2.h>

#include <chrono>
#include <cstdio>

namespace {
// Set during static initialisation, before main runs, so SDL_Init counts towards the window time.
// The steady clock does not jump when the system time is changed.
const auto kStart = std::chrono::steady_clock::now();
double Ms() { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kStart).count(); }

GLuint Shader(GLenum type, const char* text) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  return shader;
}

const char* kVertex = "#version 100\n"
                      "attribute vec2 aPosition; attribute vec2 aTexCoord; attribute vec4 aColor;\n"
                      "varying vec2 vTexCoord; varying vec4 vColor;\n"
                      "void main() { vTexCoord = aTexCoord; vColor = aColor; gl_Position = vec4(aPosition, 0.0, 1.0); }\n";
const char* kFragment = "#version 100\nprecision mediump float;\n"
                        "uniform sampler2D uAtlas; varying vec2 vTexCoord; varying vec4 vColor;\n"
                        "void main() { gl_FragColor = texture2D(uAtlas, vTexCoord) * vColor; }\n";

// Four floats and four colour bytes make 20 bytes, the stride passed for each attribute below; the
// colour starts at byte 16.
struct Vertex {
  float x, y, u, v;
  unsigned char r, g, b, a;
};
}  // namespace

int main() {
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "no display: %s\n", SDL_GetError());
    return 1;
  }
  // SDL picks the window's pixel format from these attributes, so they have to be set before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("first picture", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                        SDL_WINDOW_OPENGL);
  const double windowMs = Ms();
  // A failed window leaves the context null too, so the one check below covers both failures and
  // SDL_GetError describes whichever happened.
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context || SDL_GL_MakeCurrent(window, context) != 0) {
    std::fprintf(stderr, "no OpenGL ES 2 context: %s\n", SDL_GetError());
    return 1;
  }
  const double contextMs = Ms();

  const GLuint program = glCreateProgram();
  glAttachShader(program, Shader(GL_VERTEX_SHADER, kVertex));
  glAttachShader(program, Shader(GL_FRAGMENT_SHADER, kFragment));
  // Locations take effect at the next link, so they are bound before glLinkProgram. The numbers 0,
  // 1 and 2 must match the glVertexAttribPointer calls further down.
  glBindAttribLocation(program, 0, "aPosition");
  glBindAttribLocation(program, 1, "aTexCoord");
  glBindAttribLocation(program, 2, "aColor");
  glLinkProgram(program);
  glUseProgram(program);
  const double programMs = Ms();

  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Static storage keeps this 1 MiB (512 * 512 * 4 bytes) off the stack and starts it zeroed, so
  // each texel is transparent.
  static unsigned char pixels[512 * 512 * 4];
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 512, 512, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // Only level 0 is uploaded. The default minifying filter expects mipmaps and would leave the
  // texture incomplete, so a filter without them is set.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const Vertex quad[4] = {{-1, 1, 0, 0, 255, 255, 255, 255}, {1, 1, 1, 0, 255, 255, 255, 255},
                          {1, -1, 1, 1, 255, 255, 255, 255}, {-1, -1, 0, 1, 255, 255, 255, 255}};
  for (GLuint a : {0u, 1u, 2u}) glEnableVertexAttribArray(a);
  // No buffer object is bound, so GL reads straight from `quad`, which must stay alive until the
  // draw call.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), &quad[0].x);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), &quad[0].u);
  // GL_TRUE scales the bytes to 0..1: 255 reaches the shader as 1.0 and leaves the texel
  // unchanged.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), &quad[0].r);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied, as the game draws
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Two triangles share the diagonal from top left (0) to bottom right (2) and together cover the
  // whole viewport.
  const GLushort indices[6] = {0, 1, 2, 0, 2, 3};
  glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, indices);
  // GL may queue commands and return at once; waiting here makes the last reading include the
  // drawing itself.
  glFinish();
  SDL_GL_SwapWindow(window);
  const double pictureMs = Ms();

  // The first three figures are durations of single steps, the last is the total since kStart.
  // Readings of 40, 65, 90 and 100 ms print as 40, 25, 25 and 100.
  std::printf("window %.1f ms, context %.1f ms, program %.1f ms, first picture at %.1f ms\n", windowMs,
              contextMs - windowMs, programMs - contextMs, pictureMs);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
