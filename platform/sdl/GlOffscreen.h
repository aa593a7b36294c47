#pragma once
// GlOffscreen — the window's OffscreenRenderer: draws a render list into a
// framebuffer of its own at twice the texture's size and reads it back into
// the texture, averaging each 2×2 block (smooth edges) and leaving clear
// what nothing covered (judged from the depth buffer).
//
//   plat::GlOffscreen portraits;                       // needs the GL context current
//   eng::ServiceScope s({.offscreen = &portraits});
//
// It has its own scene renderer (shaders, mesh cache, target), so drawing a
// picture in the middle of a frame leaves the window's renderer untouched.
#include <memory>
#include <vector>

#include "engine/render/OffscreenRenderer.h"

namespace plat {

class GlSceneRenderer;

class GlOffscreen final : public eng::OffscreenRenderer {
public:
    GlOffscreen();
    ~GlOffscreen() override;
    bool Render(const eng::RenderList& list, const eng::RenderSettings& lighting, eng::Texture& out) override;

private:
    std::unique_ptr<GlSceneRenderer> scene_;
    bool failed_ = false;
    std::vector<std::uint8_t> color_;
    std::vector<float> depth_;
};

} // namespace plat
