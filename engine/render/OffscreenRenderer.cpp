/*
 * Fills the texture with the clear colour in place of a real render, and picks an installed
 * renderer over this placeholder.
 */
#include "engine/render/OffscreenRenderer.h"

#include "engine/services/Services.h"

namespace eng {

bool PlaceholderOffscreen::Render(const RenderList& list, const RenderSettings& /*lighting*/, Texture& out) {
    Color c = list.clearColor;
    // Keeps the placeholder opaque even if the clear colour is transparent.
    c.a = 1.0f;
    out.Fill(c);
    out.MarkChanged();
    return false;
}

OffscreenRenderer& Services::offscreen() {
    static PlaceholderOffscreen null;
    return Installed().offscreen ? *Installed().offscreen : null;
}

} // namespace eng
