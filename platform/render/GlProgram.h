#pragma once
// A linked GLSL program with its uniform locations looked up once. Only the renderer's own
// sources include this (it brings in the OpenGL header). Destroying it after its context is
// gone deletes nothing: the context took the program with it.
#include <cstdint>
#include <string>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace tv {

class GlProgram {
public:
    /// Compiles and links; throws std::runtime_error with the driver's log on failure.
    GlProgram(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const { glUseProgram(program_); }
    /// -1 for a uniform the program does not use (the driver may drop unused ones).
    GLint Location(const char* uniform);

    void Set(const char* u, float v) { glUniform1f(Location(u), v); }
    void Set(const char* u, int v) { glUniform1i(Location(u), v); }
    void Set(const char* u, const glm::vec2& v) { glUniform2f(Location(u), v.x, v.y); }
    void Set(const char* u, const glm::vec3& v) { glUniform3f(Location(u), v.x, v.y, v.z); }
    void Set(const char* u, const glm::vec4& v) { glUniform4f(Location(u), v.x, v.y, v.z, v.w); }
    void Set(const char* u, const glm::mat4& m) { glUniformMatrix4fv(Location(u), 1, GL_FALSE, &m[0][0]); }

private:
    GLuint program_ = 0;
    std::uint32_t generation_ = 0;  // GPU context it was made in
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace tv
