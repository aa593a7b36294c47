#include "platform/sdl/GlSceneRenderer.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/sdl/GlShaders.h"

namespace plat {
namespace {

glm::vec4 V4(const eng::Color& c) { return {c.r, c.g, c.b, c.a}; }
glm::vec4 Scaled(const eng::Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }

constexpr int kParticleFloats = 10;  // center 3, corner 2, size 1, colour 4

// How far a model matrix stretches a sphere at most.
float LargestScale(const glm::mat4& m) {
    return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

// The material's values as uniforms of the same names, its main colour as
// _Color unless a property sets it; textures, when `texture` is given, on
// units from 2 up to 7.
void SetMaterialUniforms(GlProgram& program, const eng::Material& material,
                         const std::function<GLuint(const std::string&)>& texture) {
    program.Set("_Color", V4(material.color));
    int unit = 2;
    for (const auto& [id, value] : material.properties()) {
        const std::string name = eng::Shader::PropertyName(id);
        if (const float* f = std::get_if<float>(&value)) program.Set(name, *f);
        else if (const int* i = std::get_if<int>(&value)) program.Set(name, *i);
        else if (const eng::Color* c = std::get_if<eng::Color>(&value)) program.Set(name, V4(*c));
        else if (const eng::Vec4* v = std::get_if<eng::Vec4>(&value)) program.Set(name, *v);
        else if (const eng::Mat4* m = std::get_if<eng::Mat4>(&value)) program.Set(name, *m);
        else if (const eng::TextureRef* t = std::get_if<eng::TextureRef>(&value)) {
            if (!texture || unit >= 8) continue;
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            glBindTexture(GL_TEXTURE_2D, texture(t->name));
            program.Set(name, unit++);
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

} // namespace

// The context full-screen passes draw through: a blit renders the target's
// colour through a custom shader into a temporary and copies it back. While
// `folding`, a blit is folded into the draws to come when the renderer can
// take it, and kept for DrawKept() otherwise.
class GlSceneRenderer::PassContextGl : public eng::PassContext {
public:
    PassContextGl(GlSceneRenderer& r, const eng::Graphics& g, const eng::RenderList& list, float t, bool folding)
        : renderer_(r), graphics_(g), folding_(folding) {
        camera = list.camera;
        target = {r.target_.width(), r.target_.height(), true};
        time = t;
    }

    void Blit(const eng::Material& material) override {
        if (folding_) {
            if (!kept_.empty() || !renderer_.Fold(material, graphics_.shaders, camera, time)) kept_.push_back(material);
            return;
        }
        bool overlay = false;
        GlProgram* program = renderer_.CustomProgram(graphics_.shaders, material.shader, &overlay);
        if (!program) return;
        GlTarget& src = renderer_.target_;
        GlTarget& tmp = renderer_.temp_;
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        if (overlay) {
            // Straight into the colour (the depth is read, so it is not attached).
            glBindFramebuffer(GL_FRAMEBUFFER, src.colorFramebuffer());
            glViewport(0, 0, src.width(), src.height());
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        } else {
            if (!tmp.Ensure(src.width(), src.height(), false, 0)) return;
            tmp.Bind();
            glDisable(GL_BLEND);
        }
        program->Use();
        const eng::CameraData& cam = camera;
        program->Set("_MainTex", 0);
        program->Set("_CameraDepthTexture", 1);
        program->Set("_ZBufferParams", glm::vec4(cam.nearClip, cam.farClip, 1.0f / cam.nearClip, 1.0f / cam.farClip));
        program->Set("_CameraProjection", cam.projection);
        program->Set("_CameraInverseProjection", cam.inverseProjection);
        program->Set("_InverseView", cam.cameraToWorld);
        program->Set("_WorldSpaceCameraPos", cam.position);
        program->Set("_ScreenSize", glm::vec2(src.width(), src.height()));
        program->Set("_Time", time);
        SetMaterialUniforms(*program, material, [this](const std::string& name) {
            return renderer_.textures_.Get(graphics_.textures, name);
        });
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, src.depth());
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, overlay ? 0 : src.color());
        renderer_.DrawFullScreen();
        ++renderer_.stats_.passBlits;
        if (overlay) {
            glDisable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glBindFramebuffer(GL_FRAMEBUFFER, src.framebuffer());
            return;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, tmp.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, src.framebuffer());
        glBlitFramebuffer(0, 0, src.width(), src.height(), 0, 0, src.width(), src.height(), GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }

    // The blits the fold did not take, drawn now.
    void DrawKept() {
        folding_ = false;
        for (const eng::Material& m : kept_) Blit(m);
        kept_.clear();
    }

private:
    GlSceneRenderer& renderer_;
    const eng::Graphics& graphics_;
    bool folding_;
    std::vector<eng::Material> kept_;
};

bool GlSceneRenderer::Programs::Build(const std::string& overlay, std::string* error) {
    const std::string tag = overlay.empty() ? "" : "+overlay";
    for (unsigned f = 0; f < glsl::kLitVariants; ++f)
        if (!lit[f].Build("Lit/" + std::to_string(f) + tag, glsl::LitVertex(f), glsl::LitFragment(f, overlay), error))
            return false;
    if (!sky.Build("Sky" + tag, glsl::kSkyVertex, glsl::SkyFragment(overlay), error)) return false;
    if (!sprite.Build("Sprite" + tag, glsl::SpriteVertex(overlay), glsl::SpriteFragment(overlay), error)) return false;
    for (int round = 0; round < 2; ++round)
        if (!particle[round].Build((round ? "Particle/dot" : "Particle") + tag, glsl::ParticleVertex(overlay),
                                   glsl::ParticleFragment(round != 0, overlay), error))
            return false;
    return true;
}

GlSceneRenderer::GlSceneRenderer() = default;

GlSceneRenderer::~GlSceneRenderer() {
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowMap_) glDeleteTextures(1, &shadowMap_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (quadVao_) glDeleteVertexArrays(1, &quadVao_);
    if (quadVbo_) glDeleteBuffers(1, &quadVbo_);
    if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
    if (particleVbo_) glDeleteBuffers(1, &particleVbo_);
}

bool GlSceneRenderer::Init(std::string* error) {
    if (!plain_.Build({}, error)) return false;
    if (!copy_.Build("Copy", glsl::kQuadVertex, glsl::kCopyFragment, error)) return false;
    if (!shadow_.Build("Shadow", glsl::kShadowVertex, glsl::kShadowFragment, error)) return false;

    glGenVertexArrays(1, &emptyVao_);

    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    const GLsizei stride = kParticleFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

bool GlSceneRenderer::EnsureTarget(int width, int height, int samples) {
    return target_.Ensure(width, height, true, samples);
}

void GlSceneRenderer::DrawFullScreen() const {
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlSceneRenderer::DrawTargetTo(int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    copy_.Use();
    copy_.Set("_MainTex", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target_.color());
    // As a rectangle of two triangles, which Mesa's software rasteriser
    // recognises and fills on its fast path, unlike the one big triangle.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    // Sent on at once: the rasteriser fills the window while the UI is sent.
    // Rasterised apart from the copy, the UI's soft image edges can come out
    // up to 2/255 from what one pass would give.
    glFlush();
}

GlProgram* GlSceneRenderer::CustomProgram(const eng::ShaderLibrary& library, const std::string& name, bool* overlay) {
    const eng::ShaderSource* source = library.Find(name);
    if (!source || source->builtin || source->fragment.empty()) {
        if (!warned_[name])
            eng::Log::Warning("full-screen pass skipped: shader \"" + name + "\" is not a registered full-screen shader");
        warned_[name] = true;
        return nullptr;
    }
    *overlay = source->overlay;
    Custom& c = custom_[name];
    if (c.source != source->fragment) {  // new or changed: (re)compile
        c.source = source->fragment;
        c.program = std::make_unique<GlProgram>();
        std::string error;
        c.failed = !c.program->Build(name, glsl::kFullScreenVertex, source->fragment, &error);
        if (c.failed) eng::Log::Error(error);
    }
    return c.failed ? nullptr : c.program.get();
}

bool GlSceneRenderer::Fold(const eng::Material& material, const eng::ShaderLibrary& library,
                           const eng::CameraData& camera, float time) {
    const eng::ShaderSource* source = library.Find(material.shader);
    if (overlayThisFrame_ || !source || !source->overlay || source->overlayAtPoint.empty()) return false;
    if (!folded_ || foldedSource_ != source->overlayAtPoint) {  // new or changed: (re)build
        folded_ = std::make_unique<Programs>();
        foldedSource_ = source->overlayAtPoint;
        std::string error;
        foldedFailed_ = !folded_->Build(foldedSource_, &error);
        if (foldedFailed_) eng::Log::Error(error + " (the overlay is drawn over the screen instead)");
    }
    if (foldedFailed_) return false;
    overlayThisFrame_ = true;
    overlay_ = material;
    overlayCamera_ = camera;
    overlayTime_ = time;
    ++stats_.passBlits;
    ++stats_.foldedBlits;
    return true;
}

void GlSceneRenderer::SetOverlay(GlProgram& p) {
    if (!overlayThisFrame_) return;
    p.Set("_InverseView", overlayCamera_.cameraToWorld);
    p.Set("_WorldSpaceCameraPos", overlayCamera_.position);
    p.Set("_Time", overlayTime_);
    SetMaterialUniforms(p, overlay_, nullptr);
}

void GlSceneRenderer::SetFog(GlProgram& p, const eng::RenderSettings& rs) {
    p.Set("uFogColor", V4(rs.fogColor));
    p.Set("uFogCoeffs", rs.FogCoefficients());
    SetOverlay(p);
}

void GlSceneRenderer::DrawSky(const eng::RenderList& list, const eng::RenderSettings& rs, bool behindOpaques) {
    // At the far plane (depth 1) it passes only where nothing was drawn.
    if (behindOpaques) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    const GLboolean culling = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    GlProgram& sky = programs_->sky;
    sky.Use();
    sky.Set("uInverseViewProj", glm::inverse(list.camera.projection * list.camera.view));
    sky.Set("uCameraPosition", list.camera.position);
    sky.Set("uTop", V4(rs.SkyTop()));
    sky.Set("uHorizon", V4(rs.SkyHorizon()));
    sky.Set("uBottom", V4(rs.SkyBottom()));
    sky.Set("uSunDirection", list.sun.direction);
    sky.Set("uSunColor", Scaled(list.sun.color, list.sun.intensity));
    SetOverlay(sky);
    DrawFullScreen();
    glDepthMask(GL_TRUE);
    if (culling) glEnable(GL_CULL_FACE);
}

// The sun's depth from above, in an orthographic box over what the camera
// sees out to shadowDistance: its frustum to that distance, seen from the
// sun. A caster outside the view still lands in the box where its shadow
// falls, and the box reaches far toward the sun. The texels are as big as a
// square map of shadowResolution over 1.5 shadowDistance would make them, and
// the box is snapped to whole texels so that shadow edges do not crawl as the
// camera moves; the map is only as large as the box, which spares a software
// rasteriser most of a square map's texels.
void GlSceneRenderer::DrawShadowMap(const eng::RenderList& list) {
    shadowsThisFrame_ = false;
    if (!list.sun.shadows || list.opaque.empty()) return;
    const float reach = std::max(list.sun.shadowDistance, 1.0f);
    const int resolution = std::clamp(list.sun.shadowResolution, 256, 4096);
    const float texel = 1.5f * reach / static_cast<float>(resolution);
    const glm::vec3 dir = list.sun.direction;
    const glm::vec3 up = std::fabs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 sunTurn = glm::lookAt(glm::vec3(0.0f), dir, up);

    // The frustum's corners at the near plane and at `reach` along the view,
    // in the sun's frame.
    const eng::CameraData& cam = list.camera;
    const glm::mat4 toWorld = glm::inverse(cam.projection * cam.view);
    const glm::vec3 forward = glm::normalize(glm::vec3(cam.cameraToWorld[2]));
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f}) {
            const glm::vec4 n = toWorld * glm::vec4(x, y, -1.0f, 1.0f), f = toWorld * glm::vec4(x, y, 1.0f, 1.0f);
            const glm::vec3 nearPoint = glm::vec3(n) / n.w, farPoint = glm::vec3(f) / f.w;
            const float nearDepth = glm::dot(nearPoint - cam.position, forward);
            const float farDepth = glm::dot(farPoint - cam.position, forward);
            const float t = farDepth > nearDepth ? std::clamp((reach - nearDepth) / (farDepth - nearDepth), 0.0f, 1.0f)
                                                 : 1.0f;
            for (const glm::vec3& p : {nearPoint, glm::mix(nearPoint, farPoint, t)}) {
                const glm::vec3 q = glm::vec3(sunTurn * glm::vec4(p, 1.0f));
                lo = glm::min(lo, q);
                hi = glm::max(hi, q);
            }
        }
    // Whole texels, in steps of 64 so that a turning camera seldom changes the
    // map's size, and never more than the square map would have.
    auto texels = [&](float span) {
        const int n = (static_cast<int>(std::ceil(span / texel)) + 2 + 63) / 64 * 64;
        return std::clamp(n, 64, resolution);
    };
    const int width = texels(hi.x - lo.x), height = texels(hi.y - lo.y);
    const glm::vec2 half(0.5f * texel * static_cast<float>(width), 0.5f * texel * static_cast<float>(height));
    const glm::vec2 mid(std::round(0.5f * (lo.x + hi.x) / texel) * texel, std::round(0.5f * (lo.y + hi.y) / texel) * texel);

    if (width != shadowSize_.x || height != shadowSize_.y) {
        if (!shadowMap_) glGenTextures(1, &shadowMap_);
        glBindTexture(GL_TEXTURE_2D, shadowMap_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Outside the map the border's depth 1 compares as lit, without a test in the shader.
        const float border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        shadowSize_ = {width, height};
        shadowMapComplete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!shadowMapComplete_) eng::Log::Warning("shadow map unavailable; drawing without shadows");
    }
    if (!shadowMapComplete_) return;

    // The eye twice `reach` toward the sun from the box's middle, so that
    // casters that far up the sun's rays still cast.
    const float eyeZ = 0.5f * (lo.z + hi.z) + 2.0f * reach;
    const glm::mat4 view = glm::translate(glm::mat4(1.0f), glm::vec3(-mid.x, -mid.y, -eyeZ)) * sunTurn;
    const glm::mat4 projection = glm::ortho(-half.x, half.x, -half.y, half.y, 0.1f, reach * 4.0f);
    lightViewProj_ = projection * view;
    shadowHalf_ = half;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_.x, shadowSize_.y);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    shadow_.Use();
    shadow_.Set("uLightViewProj", lightViewProj_);
    for (const eng::MeshDraw& d : list.opaque) {
        if (!d.castShadows) continue;
        // A caster outside the box across the sun (most of the track ahead)
        // leaves no texel: not sent at all.
        const GlMesh& gm = meshes_.Get(*d.mesh, frame_);
        if (OutsideShadowMap(d, gm)) continue;
        shadow_.Set("uModel", d.model);
        glBindVertexArray(gm.vao);
        glDrawElements(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadowsThisFrame_ = true;
}

// The opaque draws nearest first within each render queue, so that the
// depth test turns away the pixels of what lies behind before they are
// shaded. The key is the far side of the bounding sphere along the view:
// a floor that spreads under everything goes last, not first.
const std::vector<eng::MeshDraw>& GlSceneRenderer::FrontToBack(const eng::RenderList& list) {
    const glm::vec3 forward = glm::normalize(glm::vec3(list.camera.cameraToWorld[2]));
    sortKeys_.clear();
    for (std::size_t i = 0; i < list.opaque.size(); ++i) {
        const eng::MeshDraw& d = list.opaque[i];
        const GlMesh& gm = meshes_.Get(*d.mesh, frame_);
        const glm::vec3 center = glm::vec3(d.model * glm::vec4(gm.center, 1.0f));
        const float farSide = glm::dot(center - list.camera.position, forward) + gm.radius * LargestScale(d.model);
        sortKeys_.push_back({d.material ? d.material->renderQueue : 2000, farSide, i});
    }
    std::sort(sortKeys_.begin(), sortKeys_.end(), [](const SortKey& a, const SortKey& b) {
        return a.queue != b.queue ? a.queue < b.queue : a.depth != b.depth ? a.depth < b.depth : a.index < b.index;
    });
    sorted_.clear();
    for (const SortKey& k : sortKeys_) sorted_.push_back(list.opaque[k.index]);
    return sorted_;
}

bool GlSceneRenderer::OutsideShadowMap(const eng::MeshDraw& d, const GlMesh& gm) const {
    const glm::vec3 at = glm::vec3(lightViewProj_ * d.model * glm::vec4(gm.center, 1.0f));
    const float radius = gm.radius * LargestScale(d.model);
    return std::fabs(at.x) > 1.0f + radius / shadowHalf_.x || std::fabs(at.y) > 1.0f + radius / shadowHalf_.y;
}

void GlSceneRenderer::DrawMeshes(const std::vector<eng::MeshDraw>& draws, const eng::RenderList& list,
                                 const eng::Graphics& g, std::size_t batches) {
    if (draws.empty()) return;
    const std::size_t parts = std::max<std::size_t>(batches, 1);
    const std::size_t perBatch = (draws.size() + parts - 1) / parts;
    std::size_t sent = 0;
    const eng::RenderSettings& rs = g.renderSettings;
    const glm::mat4 viewProj = list.camera.projection * list.camera.view;
    glm::vec4 posRange[glsl::kLitMaxPointLights], colors[glsl::kLitMaxPointLights];
    const int points = static_cast<int>(std::min<std::size_t>(list.pointLights.size(), glsl::kLitMaxPointLights));
    for (int i = 0; i < points; ++i) {
        const auto& l = list.pointLights[static_cast<std::size_t>(i)];
        posRange[i] = glm::vec4(l.position, 1.0f / std::max(l.range, 1e-3f));
        colors[i] = Scaled(l.color, l.intensity);
    }
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, shadowsThisFrame_ ? shadowMap_ : 0);
    glActiveTexture(GL_TEXTURE0);

    // The frame's values go into each variant the first time this call uses it.
    bool prepared[glsl::kLitVariants] = {};
    auto prepare = [&](GlProgram& p, unsigned features) {
        p.Set("uViewProj", viewProj);
        p.Set("uAmbient", V4(rs.ambientLight));
        p.Set("uSunDirection", list.sun.direction);
        p.Set("uSunColor", Scaled(list.sun.color, list.sun.intensity));
        p.Set("uCameraPosition", list.camera.position);
        SetFog(p, rs);
        if (features & glsl::kLitShadows) {
            p.Set("uShadowMap", 3);
            p.Set("uLightViewProj", lightViewProj_);
        }
    };
    // The lights of `reach` (a bit per light), packed, into the variant for
    // their number - when its last draw had other ones.
    unsigned uploaded[glsl::kLitVariants] = {};
    auto setPoints = [&](GlProgram& p, unsigned features, unsigned reach) {
        if (uploaded[features] == reach) return;
        uploaded[features] = reach;
        glm::vec4 packedPos[glsl::kLitMaxPointLights], packedColor[glsl::kLitMaxPointLights];
        int count = 0;
        for (int i = 0; i < points; ++i) {
            if (!(reach & (1u << i))) continue;
            packedPos[count] = posRange[i];
            packedColor[count++] = colors[i];
        }
        glUniform4fv(p.Location("uPointPosRange[0]"), count, &packedPos[0][0]);
        glUniform4fv(p.Location("uPointColor[0]"), count, &packedColor[0][0]);
    };
    static const int kRim = eng::Shader::PropertyToID("_Rim");
    const eng::Material* current = reinterpret_cast<const eng::Material*>(1);  // none yet
    GlProgram* program = nullptr;
    float rim = 0.0f;
    for (const eng::MeshDraw& d : draws) {
        const bool newMaterial = d.material != current;
        if (newMaterial) {
            current = d.material;
            const eng::MaterialValue* value = current ? current->Find(kRim) : nullptr;
            const float* rimValue = value ? std::get_if<float>(value) : nullptr;
            rim = rimValue ? *rimValue : 0.0f;
        }
        const GlMesh& gm = meshes_.Get(*d.mesh, frame_);
        // Point lights fade to nothing at their range: a mesh is lit only by
        // those that reach it, and one none of them reaches takes the variant
        // without them - it looks the same.
        unsigned reach = 0;
        if (points > 0) {
            const glm::vec3 center = glm::vec3(d.model * glm::vec4(gm.center, 1.0f));
            const float scale = LargestScale(d.model);
            for (int i = 0; i < points; ++i)
                if (glm::length(glm::vec3(posRange[i]) - center) < gm.radius * scale + 1.0f / posRange[i].w)
                    reach |= 1u << i;
        }
        // Outside the shadow map every lookup meets its lit border: such a
        // mesh takes the variant without shadows, and looks the same.
        const bool shadowed = shadowsThisFrame_ && d.receiveShadows && !OutsideShadowMap(d, gm);
        const unsigned features = (shadowed ? glsl::kLitShadows : 0u) |
                                  (rim > 0.0f ? glsl::kLitRim : 0u) | glsl::LitPointLights(std::popcount(reach));
        GlProgram& p = programs_->lit[features];
        const bool switched = &p != program;
        if (switched) {
            program = &p;
            p.Use();
            if (!prepared[features]) prepare(p, features);
            prepared[features] = true;
        }
        if (reach) setPoints(p, features, reach);
        if (newMaterial || switched) {
            p.Set("uColor", current ? V4(current->color) : glm::vec4(1.0f));
            p.Set("uEmission", current ? V4(current->emission) : glm::vec4(0.0f));
            if (features & glsl::kLitRim) p.Set("uRim", rim);
        }
        p.Set("uModel", d.model);
        p.Set("uNormalMatrix", glm::inverseTranspose(glm::mat3(d.model)));
        // The view mirrors Z, so outward faces wind clockwise on screen; a
        // mirroring model matrix flips that once more.
        glFrontFace(glm::determinant(glm::mat3(d.model)) < 0.0f ? GL_CCW : GL_CW);
        glBindVertexArray(gm.vao);
        glDrawElements(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.meshDraws;
        if (++sent % perBatch == 0 && sent < draws.size()) glFlush();
    }
    glFrontFace(GL_CW);
}

void GlSceneRenderer::DrawSprites(const eng::RenderList& list, const eng::Graphics& g) {
    if (list.sprites.empty()) return;
    glDisable(GL_CULL_FACE);
    GlProgram& sprite = programs_->sprite;
    sprite.Use();
    sprite.Set("uViewProj", list.camera.projection * list.camera.view);
    sprite.Set("uCameraPosition", list.camera.position);
    sprite.Set("uUvRect", glm::vec4(0, 0, 1, 1));
    sprite.Set("uTexture", 0);
    SetFog(sprite, g.renderSettings);
    glBindVertexArray(quadVao_);
    glActiveTexture(GL_TEXTURE0);
    for (const eng::SpriteDraw& d : list.sprites) {
        const eng::SpriteRenderer& s = *d.sprite;
        glBlendFunc(GL_SRC_ALPHA, s.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, textures_.Get(g.textures, s.sprite));
        sprite.Set("uAdditive", s.additive ? 1.0f : 0.0f);
        sprite.Set("uColor", V4(s.color));
        sprite.Set("uModel", d.model);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++stats_.spriteDraws;
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
}

void GlSceneRenderer::DrawParticles(const eng::RenderList& list, const eng::Graphics& g) {
    if (list.particles.empty()) return;
    glDisable(GL_CULL_FACE);
    for (GlProgram& p : programs_->particle) {
        p.Use();
        p.Set("uViewProj", list.camera.projection * list.camera.view);
        p.Set("uCameraPosition", list.camera.position);
        p.Set("uCameraRight", glm::normalize(glm::vec3(list.camera.cameraToWorld[0])));
        p.Set("uCameraUp", glm::normalize(glm::vec3(list.camera.cameraToWorld[1])));
        p.Set("uTexture", 0);
        SetFog(p, g.renderSettings);
    }
    const GlProgram* program = nullptr;
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glActiveTexture(GL_TEXTURE0);
    static const float kCorners[6][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f},
                                         {-0.5f, -0.5f}, {0.5f, 0.5f},  {-0.5f, 0.5f}};
    for (const eng::ParticleDraw& d : list.particles) {
        const eng::ParticleSystem& ps = *d.system;
        particleScratch_.clear();
        particleScratch_.reserve(ps.particles().size() * 6 * kParticleFloats);
        for (const eng::Particle& p : ps.particles()) {
            const eng::Color c = ps.ColorOf(p);
            const float size = ps.SizeOf(p);
            for (const auto& corner : kCorners) {
                particleScratch_.insert(particleScratch_.end(), {p.position.x, p.position.y, p.position.z, corner[0],
                                                                 corner[1], size, c.r, c.g, c.b, c.a});
            }
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleScratch_.size() * sizeof(float)),
                     particleScratch_.data(), GL_STREAM_DRAW);
        GlProgram& p = programs_->particle[ps.sprite.empty() ? 1 : 0];
        if (&p != program) p.Use();
        program = &p;
        p.Set("uToWorld", d.toWorld);
        p.Set("uAdditive", ps.additive ? 1.0f : 0.0f);
        glBindTexture(GL_TEXTURE_2D, textures_.Get(g.textures, ps.sprite));
        glBlendFunc(GL_SRC_ALPHA, ps.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(ps.particles().size() * 6));
        stats_.particles += ps.particleCount();
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
}

void GlSceneRenderer::RunPasses(const std::vector<eng::FullScreenPass*>& passes, eng::RenderPassEvent event,
                                const eng::RenderList& list, const eng::Graphics& g, float time, bool midFrame) {
    bool any = false;
    for (const eng::FullScreenPass* p : passes) any = any || p->renderPassEvent == event;
    if (!any) return;
    if (midFrame) target_.Resolve();
    PassContextGl ctx(*this, g, list, time, false);
    eng::RenderPipeline::ExecutePasses(passes, event, ctx);
    if (midFrame) {
        target_.Unresolve();
        target_.Bind();
        glDepthMask(GL_TRUE);
    }
}

void GlSceneRenderer::Draw(const eng::RenderList& list, const eng::Graphics& g,
                           const std::vector<eng::FullScreenPass*>& passes, float time) {
    ++frame_;
    stats_ = {};
    // The passes of the event right after the scene's draws, executed first
    // so that an overlay among them can be folded into the draws - when no
    // pass comes before them and the sky covers what the meshes leave.
    bool folding = list.clearWithSky && !passes.empty();
    for (const eng::FullScreenPass* p : passes)
        folding = folding && p->renderPassEvent >= eng::RenderPassEvent::AfterRenderingTransparents;
    overlayThisFrame_ = false;
    PassContextGl afterTransparents(*this, g, list, time, folding);
    if (folding)
        eng::RenderPipeline::ExecutePasses(passes, eng::RenderPassEvent::AfterRenderingTransparents, afterTransparents);
    programs_ = overlayThisFrame_ ? folded_.get() : &plain_;

    DrawShadowMap(list);
    target_.Bind();
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, 1.0f);
    glClearDepth(1.0);
    // The sky covers every pixel the meshes leave: only the depth needs clearing.
    glClear(list.clearWithSky ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The sky goes behind the opaque meshes at the far plane, drawn after them
    // so that only the pixels they leave get shaded - unless a pass wants to
    // see it before they are drawn.
    bool skyFirst = false;
    for (const eng::FullScreenPass* p : passes)
        skyFirst = skyFirst || p->renderPassEvent == eng::RenderPassEvent::BeforeRenderingOpaques ||
                   p->renderPassEvent == eng::RenderPassEvent::AfterRenderingOpaques;
    if (list.clearWithSky && skyFirst) DrawSky(list, g.renderSettings, false);
    RunPasses(passes, eng::RenderPassEvent::BeforeRenderingOpaques, list, g, time, true);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    // In three batches: a software rasteriser fills the first while this
    // thread still transforms and bins the others, instead of starting only
    // when the whole pass has been sent. The picture is the same.
    DrawMeshes(FrontToBack(list), list, g, 3);
    if (list.clearWithSky && !skyFirst) DrawSky(list, g.renderSettings, true);
    RunPasses(passes, eng::RenderPassEvent::AfterRenderingOpaques, list, g, time, true);
    RunPasses(passes, eng::RenderPassEvent::BeforeRenderingTransparents, list, g, time, true);

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawMeshes(list.transparent, list, g);
    DrawSprites(list, g);
    DrawParticles(list, g);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    target_.Resolve();
    if (folding) afterTransparents.DrawKept();
    else RunPasses(passes, eng::RenderPassEvent::AfterRenderingTransparents, list, g, time, false);
    RunPasses(passes, eng::RenderPassEvent::AfterRendering, list, g, time, false);
    glBindVertexArray(0);
    if (frame_ % 60 == 0) meshes_.Collect(frame_);
}

} // namespace plat
