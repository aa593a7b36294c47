/*
 * Compiles and links a shader pair and puts the result in place only once linking has succeeded,
 * so a failed Build leaves an earlier program usable. Uniform locations are remembered by name
 * until the next successful Build. A current GL context is needed throughout, destructor included,
 * and Use must come before Set because glUniform calls act on the program in use.
 */
#include "platform/sdl/GlProgram.h"

#include <vector>

namespace plat {
namespace {

// Returns 0 on failure with the shader already deleted, so the caller has just its other shader to
// clean up.
GLuint Compile(GLenum type, const std::string& source, const std::string& name, std::string* error) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed char is kept, so log.data() is a terminated string even when the
        // driver has no log.
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        if (error)
            *error = "shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                     " does not compile: " + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const std::string& name, const std::string& vertex, const std::string& fragment,
                      std::string* error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name, error);
    if (!vs) return false;
    GLuint fsh = Compile(GL_FRAGMENT_SHADER, fragment, name, error);
    if (!fsh) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fsh);
    glLinkProgram(program);
    // Deleting an attached shader merely marks it; it goes away with the program, so deleting the
    // program later frees everything.
    glDeleteShader(vs);
    glDeleteShader(fsh);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(program, length, nullptr, log.data());
        if (error) *error = "shader " + name + " does not link: " + log.data();
        glDeleteProgram(program);
        return false;
    }
    if (id_) glDeleteProgram(id_);
    id_ = program;
    // Locations belong to one linked program; old ones could address the wrong uniforms in the new
    // one.
    locations_.clear();
    return true;
}

GLint GlProgram::Location(const std::string& name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, name.c_str());
    // A missing uniform's -1 is remembered too, so the driver is not asked again, and glUniform
    // calls ignore it.
    locations_.emplace(name, loc);
    return loc;
}

} // namespace plat
