/*
 * Holds the GPU copies of engine meshes and textures, and the framebuffers for off-screen drawing.
 * The two caches compare versions at each lookup and upload again when the engine's data has
 * changed; meshes unused for a while are freed by Collect, while textures stay until their cache
 * is destroyed. A target is used in the order Ensure, Bind, draw, Resolve, with Unresolve to go on
 * drawing multisampled afterwards. A GL context must be current throughout, also in the
 * destructors, and bindings are not restored for the caller.
 */
#include "platform/sdl/GlResources.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"

namespace plat {

// ---- meshes ----

namespace {

// One interleaved vertex: 10 floats, 40 bytes. The attribute calls in Upload take offsets from
// this struct, but their component counts 3, 3, 4 must be kept in step by hand.
struct Vertex {
    float position[3];
    float normal[3];
    float color[4];
};

// Positions set the vertex count. Shorter normal or colour lists are filled up: with 5 positions
// and 3 normals, the last two vertices point up.
void Upload(GlMesh& gm, const eng::Mesh& mesh) {
    std::vector<Vertex> vertices(mesh.positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const eng::Vec3& p = mesh.positions[i];
        const eng::Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : eng::kVec3Up;
        const eng::Color c = i < mesh.colors.size() ? mesh.colors[i] : eng::Color::white;
        vertices[i] = Vertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}};
    }
    // GL names are made once; a later upload refills the same buffers.
    if (!gm.vao) {
        glGenVertexArrays(1, &gm.vao);
        glGenBuffers(1, &gm.vbo);
        glGenBuffers(1, &gm.ebo);
    }
    glBindVertexArray(gm.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gm.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // The element buffer binding is stored in the bound vertex array, so it has to happen after
    // the array is bound and must not be undone before the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Each pointer call also captures the current GL_ARRAY_BUFFER. The offsets come to 0, 12 and
    // 24 bytes.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    gm.indexCount = static_cast<GLsizei>(mesh.indices.size());
    // A bounding sphere around the middle of the box, reaching to the farthest vertex. A cube from
    // -1 to 1 gives centre 0 and radius √3, about 1.73.
    gm.center = (mesh.BoundsMin() + mesh.BoundsMax()) * 0.5f;
    gm.radius = 0.0f;
    for (const eng::Vec3& p : mesh.positions) gm.radius = std::max(gm.radius, glm::length(p - gm.center));
    gm.version = mesh.version();
}

void Free(GlMesh& gm) {
    glDeleteBuffers(1, &gm.vbo);
    glDeleteBuffers(1, &gm.ebo);
    glDeleteVertexArrays(1, &gm.vao);
}

} // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [id, gm] : meshes_) Free(gm);
}

// A new id gets an empty entry here, and its zero vao forces the first upload even if the versions
// happen to match. Collect may later free what the returned reference points to, so it is not for
// keeping across frames.
const GlMesh& GlMeshCache::Get(const eng::Mesh& mesh, std::uint64_t frame) {
    GlMesh& gm = meshes_[mesh.id()];
    if (gm.version != mesh.version() || !gm.vao) Upload(gm, mesh);
    gm.lastUsedFrame = frame;
    return gm;
}

void GlMeshCache::Collect(std::uint64_t frame) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // A mesh last used in frame 100 survives Collect(220) and is freed by Collect(221). The
        // subtraction is unsigned, so `frame` must not lie behind the last use.
        if (frame - it->second.lastUsedFrame > 120) {
            Free(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- textures ----

GlTextureCache::~GlTextureCache() {
    for (auto& [name, t] : textures_) glDeleteTextures(1, &t.id);
    if (white_) glDeleteTextures(1, &white_);
}

// One white texel, made on first use, stands for "no texture": a shader that multiplies by it
// keeps its own colour.
GLuint GlTextureCache::White() {
    if (!white_) {
        const std::uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

GLuint GlTextureCache::Get(const eng::TextureLibrary& library, const std::string& name) {
    if (name.empty()) return White();
    eng::TexturePtr texture = library.Find(name);
    if (!texture || texture->width() == 0 || texture->height() == 0) return White();
    GlTexture& gt = textures_[name];
    // The pointer is compared as well as the version, because a different texture under the same
    // name may carry the same version number.
    if (gt.id && gt.version == texture->version() && gt.source == texture.get()) return gt.id;
    if (!gt.id) glGenTextures(1, &gt.id);
    glBindTexture(GL_TEXTURE_2D, gt.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->pixels().data());
    const GLint filter = texture->filterPoint ? GL_NEAREST : GL_LINEAR;
    // No mipmaps are uploaded, and GL's default minifying filter expects them; left at that, the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gt.version = texture->version();
    gt.source = texture.get();
    return gt.id;
}

// ---- targets ----

GlTarget::~GlTarget() { Release(); }

// Zeroing the names makes a repeated call harmless and also lets it clean up a half-built target.
// With fbo_ at 0, the next Ensure builds afresh.
void GlTarget::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colorFbo_) glDeleteFramebuffers(1, &colorFbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteTextures(1, &depth_);
    if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
    if (msColor_) glDeleteRenderbuffers(1, &msColor_);
    if (msDepth_) glDeleteRenderbuffers(1, &msDepth_);
    fbo_ = colorFbo_ = color_ = depth_ = msFbo_ = msColor_ = msDepth_ = 0;
    width_ = height_ = 0;
}

bool GlTarget::Ensure(int width, int height, bool depth, int samples, bool linear) {
    if (fbo_ && width == width_ && height == height_ && depth == hasDepth_ && samples == samples_) return true;
    Release();
    width_ = width;
    height_ = height;
    hasDepth_ = depth;
    // The requested count is stored even if multisampling then proves unavailable, so the same
    // request matches next time and does not rebuild and warn again.
    samples_ = samples;

    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    // Stored in the window's own byte order (an unsized format takes the order
    // of the pixels it is given): Mesa's software rasteriser then copies the
    // scaled target into the window on its fast path, in half the time.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    if (depth) {
        glGenTextures(1, &depth_);
        glBindTexture(GL_TEXTURE_2D, depth_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    }
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok && depth) {  // for passes that draw into the colour while they read the depth
        // Reading a texture that is attached to the framebuffer being drawn is undefined in GL, so
        // this one shares the colour texture but has no depth attached.
        glGenFramebuffers(1, &colorFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, colorFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    // Renderbuffers are enough here: the samples are drawn into and blitted, not read by a shader.
    if (ok && samples > 0) {
        glGenFramebuffers(1, &msFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
        glGenRenderbuffers(1, &msColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
        if (depth) {
            glGenRenderbuffers(1, &msDepth_);
            glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // No multisampling here: carry on without it.
            eng::Log::Warning("multisampled target unavailable; drawing without anti-aliasing");
            glDeleteFramebuffers(1, &msFbo_);
            glDeleteRenderbuffers(1, &msColor_);
            if (msDepth_) glDeleteRenderbuffers(1, &msDepth_);
            // `ok` stays true, so Ensure still succeeds, and the zero msFbo_ turns Resolve and
            // Unresolve into no-ops.
            msFbo_ = msColor_ = msDepth_ = 0;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        eng::Log::Error("off-screen target " + std::to_string(width) + "x" + std::to_string(height) + " is incomplete");
        Release();
    }
    return ok;
}

void GlTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer());
    // The viewport belongs to the context and not to the framebuffer, so it has to be set along
    // with the binding.
    glViewport(0, 0, width_, height_);
}

// Merges the samples into the plain textures so that they can be read, and leaves fbo_ bound. GL
// demands GL_NEAREST when depth is blitted, and equal rectangles when the source is multisampled.
void GlTarget::Resolve() const {
    if (!msFbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    GLbitfield mask = GL_COLOR_BUFFER_BIT | (hasDepth_ ? GL_DEPTH_BUFFER_BIT : 0u);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, mask, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

// The way back: copies the plain colour into the samples, so drawing can go on over what was added
// to it after Resolve. Depth is left out, as the multisampled depth buffer still holds its own
// values.
void GlTarget::Unresolve() const {
    if (!msFbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, msFbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
}

} // namespace plat
