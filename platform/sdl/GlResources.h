#pragma once
// GlResources — GPU copies of render-model data, uploaded on first use and
// again when the model's version changes; and the off-screen targets.
#include <epoxy/gl.h>

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace plat {

struct GlMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    glm::vec3 center{0.0f};  // a sphere around the positions, in the mesh's space
    float radius = 0.0f;
    std::uint64_t version = 0;
    std::uint64_t lastUsedFrame = 0;
};

// Meshes by id. Entries not drawn for a while are freed (a mesh that was
// destroyed can't tell us so itself).
class GlMeshCache {
public:
    ~GlMeshCache();
    const GlMesh& Get(const eng::Mesh& mesh, std::uint64_t frame);
    void Collect(std::uint64_t frame);  // frees entries unused for 120 frames
    std::size_t size() const { return meshes_.size(); }

private:
    std::unordered_map<std::uint64_t, GlMesh> meshes_;
};

struct GlTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
    const eng::Texture* source = nullptr;
};

// Textures by name from the TextureLibrary, plus a 1×1 white fallback.
class GlTextureCache {
public:
    ~GlTextureCache();
    // The GL texture for a name, or the white one when the library has none.
    GLuint Get(const eng::TextureLibrary& library, const std::string& name);
    GLuint White();

private:
    std::unordered_map<std::string, GlTexture> textures_;
    GLuint white_ = 0;
};

// An off-screen colour (RGBA8 texture) + optional depth (24-bit texture)
// target; with samples > 0 it renders into multisampled buffers and
// Resolve() copies them into the textures.
class GlTarget {
public:
    ~GlTarget();
    // (Re)creates when size or samples change; false when incomplete.
    bool Ensure(int width, int height, bool depth, int samples, bool linear = true);
    void Bind() const;             // as the draw framebuffer, with the viewport
    void Resolve() const;          // multisampled → textures (no-op otherwise)
    // Textures → multisampled colour, after a full-screen pass changed the
    // resolved colour in the middle of a frame (no-op without multisampling).
    void Unresolve() const;
    bool multisampled() const { return msFbo_ != 0; }
    GLuint framebuffer() const { return fbo_; }           // the resolved (texture) one
    // The colour texture alone (the same as framebuffer() without depth).
    GLuint colorFramebuffer() const { return colorFbo_ ? colorFbo_ : fbo_; }
    GLuint drawFramebuffer() const { return msFbo_ ? msFbo_ : fbo_; }
    GLuint color() const { return color_; }
    GLuint depth() const { return depth_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void Release();
    GLuint fbo_ = 0, colorFbo_ = 0, color_ = 0, depth_ = 0;
    GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
    bool hasDepth_ = false;
};

} // namespace plat
