#pragma once
// A linked GLSL ES 1.00 program. Compile and link errors come back with the driver's log.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Platform::Gles {

class ShaderProgram {
public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // `attributes` are bound to their locations before linking.
  bool Build(const char* vertexSource, const char* fragmentSource,
             const std::vector<std::pair<std::uint32_t, const char*>>& attributes, std::string* error);
  std::uint32_t Id() const { return program_; }
  int Uniform(const char* name) const;
  void Release();

private:
  std::uint32_t program_ = 0;
};

}  // namespace Platform::Gles
