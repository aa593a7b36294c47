/*
 * Draws a picture enlarged, copies colour and depth back to main memory and shrinks them there
 * into the texture, with alpha taken from how much of a texel was covered. The scene renderer is
 * made at the first Render. If its Init fails, that is remembered and later calls go straight to
 * the placeholder. The read-back buffers are members so that their memory is reused, and
 * framebuffer 0 is left bound after a read-back.
 */
#include "platform/sdl/GlOffscreen.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "platform/sdl/GlSceneRenderer.h"

namespace plat {

namespace {
constexpr int kSuper = 2;  // samples per texel along each axis
}

GlOffscreen::GlOffscreen() = default;
GlOffscreen::~GlOffscreen() = default;

bool GlOffscreen::Render(const eng::RenderList& list, const eng::RenderSettings& lighting, eng::Texture& out) {
    const int w = out.width(), h = out.height();
    if (w <= 0 || h <= 0) return false;
    if (!scene_ && !failed_) {
        scene_ = std::make_unique<GlSceneRenderer>();
        std::string error;
        if (!scene_->Init(&error)) {
            eng::Log::Warning("off-screen pictures unavailable (" + error + "); drawing placeholders");
            scene_.reset();
            failed_ = true;
        }
    }
    if (!scene_) return eng::PlaceholderOffscreen().Render(list, lighting, out);
    const int sw = w * kSuper, sh = h * kSuper;
    // A failure here affects this picture alone; failed_ stays unset and the next call tries
    // again.
    if (!scene_->EnsureTarget(sw, sh, 0)) return eng::PlaceholderOffscreen().Render(list, lighting, out);

    eng::Graphics g;  // its own settings: the picture's lighting, no passes
    g.renderSettings = lighting;
    // The caller's list is const and stays as it was; the copy gets the enlarged size it is really
    // drawn at.
    eng::RenderList l = list;
    l.clearWithSky = false;
    l.sun.shadows = false;
    l.camera.targetWidth = sw;
    l.camera.targetHeight = sh;
    scene_->Draw(l, g, {}, 0.0f);

    // The cast comes first so that the product is computed in size_t and not in int.
    color_.resize(static_cast<std::size_t>(sw) * sh * 4);
    depth_.resize(static_cast<std::size_t>(sw) * sh);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_->target().framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, sw, sh, GL_RGBA, GL_UNSIGNED_BYTE, color_.data());
    glReadPixels(0, 0, sw, sh, GL_DEPTH_COMPONENT, GL_FLOAT, depth_.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    std::vector<std::uint8_t>& px = out.pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sum[3] = {0, 0, 0};
            int covered = 0;
            for (int dy = 0; dy < kSuper; ++dy)
                for (int dx = 0; dx < kSuper; ++dx) {
                    // GL rows run bottom to top, the texture's top to bottom.
                    const int sx = x * kSuper + dx, sy = (h - 1 - y) * kSuper + (kSuper - 1 - dy);
                    // With h = 4, texel row 0 reads GL rows 7 and 6, and row 3 reads rows 1 and 0.
                    const std::size_t at = static_cast<std::size_t>(sy) * sw + sx;
                    // Depth 1.0 is the far plane, taken to mean that nothing was drawn at this
                    // sample.
                    if (depth_[at] >= 1.0f) continue;
                    ++covered;
                    for (int c = 0; c < 3; ++c) sum[c] += color_[at * 4 + c];
                }
            const std::size_t o = (static_cast<std::size_t>(y) * w + x) * 4;
            // The mean is over covered samples, so the background can't darken edges. With 3 of 4
            // covered, colour is sum / 3 and alpha is 3 * 255 / 4 = 191.
            for (int c = 0; c < 3; ++c)
                px[o + c] = covered ? static_cast<std::uint8_t>(std::clamp(sum[c] / covered, 0.0f, 255.0f)) : 0;
            px[o + 3] = static_cast<std::uint8_t>(covered * 255 / (kSuper * kSuper));
        }
    out.MarkChanged();
    return true;
}

} // namespace plat
