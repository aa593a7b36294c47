#pragma once
// GlProgram — a linked GLSL program with a cache of uniform locations.
//
//   plat::GlProgram p;
//   if (!p.Build("lit", vertexSrc, fragmentSrc, &error)) ...
//   p.Use(); p.Set("uColor", glm::vec4(1));
//
// Uniform names are looked up once and remembered; setting a uniform the
// program does not have is a silent no-op (GLSL compilers drop unused ones).
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <string>
#include <unordered_map>

namespace plat {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool Build(const std::string& name, const std::string& vertex, const std::string& fragment, std::string* error);
    bool Valid() const { return id_ != 0; }
    void Use() const { glUseProgram(id_); }
    GLuint Id() const { return id_; }

    GLint Location(const std::string& name);
    void Set(const std::string& name, float v) { glUniform1f(Location(name), v); }
    void Set(const std::string& name, int v) { glUniform1i(Location(name), v); }
    void Set(const std::string& name, const glm::vec2& v) { glUniform2f(Location(name), v.x, v.y); }
    void Set(const std::string& name, const glm::vec3& v) { glUniform3f(Location(name), v.x, v.y, v.z); }
    void Set(const std::string& name, const glm::vec4& v) { glUniform4f(Location(name), v.x, v.y, v.z, v.w); }
    void Set(const std::string& name, const glm::mat4& m) { glUniformMatrix4fv(Location(name), 1, GL_FALSE, &m[0][0]); }
    void Set(const std::string& name, const glm::mat3& m) { glUniformMatrix3fv(Location(name), 1, GL_FALSE, &m[0][0]); }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

} // namespace plat
