/*
 * Turns a pair of GLSL sources into a linked program and remembers uniform locations by name. The
 * constructor compiles both stages, links them and throws with the driver's log if a step fails,
 * deleting the GL objects made so far. The Set overloads go through Location and write to the
 * program in use, so Use has to be called before them.
 */
#include "platform/render/GlProgram.h"

#include <stdexcept>
#include <vector>

#include "platform/render/GpuContext.h"

namespace tv {
namespace {

// The driver's log of a shader or program that failed (getLength reads its length).
template <class GetLength, class GetLog>
std::string InfoLog(GLuint object, GetLength getLength, GetLog getLog) {
    // The reported length counts the closing null. With no log it is 0, and the one zeroed char
    // kept by the max still makes a valid empty string.
    GLint length = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    getLog(object, length, nullptr, log.data());
    return log.data();
}

// The caller owns the returned shader. On failure the log is read before the shader is deleted,
// since the log goes with it.
GLuint Compile(const std::string& name, GLenum kind, const std::string& source) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        const std::string log = InfoLog(s, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(s);
        throw std::runtime_error("shader \"" + name + "\" (" + (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 ") does not compile: " + log);
    }
    return s;
}

}  // namespace

GlProgram::GlProgram(const std::string& name, const std::string& vs, const std::string& fs)
    : generation_(GpuContext::generation()) {
    GLuint v = Compile(name, GL_VERTEX_SHADER, vs);
    GLuint f = 0;
    // A constructor that throws never runs its destructor, so the vertex shader must be deleted
    // here.
    try {
        f = Compile(name, GL_FRAGMENT_SHADER, fs);
    } catch (...) {
        glDeleteShader(v);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, v);
    glAttachShader(program_, f);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here; they go when the program does.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        const std::string log = InfoLog(program_, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(program_);
        throw std::runtime_error("shader \"" + name + "\" does not link: " + log);
    }
}

GlProgram::~GlProgram() {
    if (generation_ == GpuContext::generation()) glDeleteProgram(program_);
}

GLint GlProgram::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    GLint l = glGetUniformLocation(program_, uniform);
    // A result of -1 is cached too, and glUniform calls ignore that location silently.
    locations_.emplace(uniform, l);
    return l;
}

}  // namespace tv
