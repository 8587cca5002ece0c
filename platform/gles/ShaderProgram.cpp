/*
 * Compiles a vertex and a fragment shader, links them and owns the resulting program. Build stores
 * the id only after a successful link, so program_ is either 0 or usable. Each failure deletes
 * what was created up to that point and passes on the driver's log. The GL context must be current
 * for building and for releasing a program.
 */
#include "platform/gles/ShaderProgram.h"

#include <GLES2/gl2.h>

namespace Platform::Gles {
namespace {

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // GL counts the terminating zero in the length, so 1 means an empty log.
  if (length <= 1) return "no log";
  std::string log(static_cast<std::size_t>(length), '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  if (length <= 1) return "no log";
  std::string log(static_cast<std::size_t>(length), '\0');
  glGetProgramInfoLog(program, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

// Returns 0 on failure, with no shader left for the caller to delete.
GLuint Compile(GLenum type, const char* source, std::string* error) {
  const GLuint shader = glCreateShader(type);
  if (!shader) {
    if (error) *error = "glCreateShader failed";
    return 0;
  }
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    if (error)
      *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader did not compile: " + ShaderLog(shader);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() { Release(); }

void ShaderProgram::Release() {
  if (program_) glDeleteProgram(program_);
  program_ = 0;
}

bool ShaderProgram::Build(const char* vertexSource, const char* fragmentSource,
                          const std::vector<std::pair<std::uint32_t, const char*>>& attributes, std::string* error) {
  // The old program goes first, so a failed rebuild leaves none rather than the previous one.
  Release();
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return false;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Locations take effect at link time, so they must be bound before glLinkProgram.
  for (const auto& [location, name] : attributes) glBindAttribLocation(program, location, name);
  glLinkProgram(program);
  // The program keeps what it needs; the shaders go once it is linked.
  glDetachShader(program, vs);
  glDetachShader(program, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    if (error) *error = "shader program did not link: " + ProgramLog(program);
    glDeleteProgram(program);
    return false;
  }
  program_ = program;
  return true;
}

// Without a program the answer is -1, which is also GL's own for an unknown uniform; glUniform
// calls ignore that location.
int ShaderProgram::Uniform(const char* name) const { return program_ ? glGetUniformLocation(program_, name) : -1; }

}  // namespace Platform::Gles
