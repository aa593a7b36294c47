#pragma once
// OffscreenRenderer — draws a render list into a texture's pixels, for the
// small pictures the interface shows of 3D models (the dragon on a card).
//
//   eng::RenderList list;                      // camera set up by hand, targetWidth × targetHeight
//   auto tex = std::make_shared<eng::Texture>("card_sky", 128, 128);
//   eng::Services::offscreen().Render(list, lighting, *tex);   // never null
//   eng::Services::graphics().textures.Set(tex);
//
// The window's adapter installs a GPU renderer (platform/sdl, an FBO read
// back into the texture); the null service, used headless and in tests,
// fills the texture with the list's clear colour, a tinted placeholder that
// costs nothing. Either way the texture ends up the size it was made with.
// Where nothing was drawn the pixels are clear (alpha 0), so a picture sits
// on whatever background the widget has; the null service's placeholder is
// opaque. Main thread only (the GPU renderer uses the window's GL context).
#include "engine/render/RenderList.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"

namespace eng {

class OffscreenRenderer {
public:
    virtual ~OffscreenRenderer() = default;
    // Draws `list` with `lighting` (ambient, fog; the list carries the sun)
    // into `out`, at out's size. True when the texture holds a real render;
    // false for a placeholder.
    virtual bool Render(const RenderList& list, const RenderSettings& lighting, Texture& out) = 0;
};

// The null service: the placeholder.
class PlaceholderOffscreen final : public OffscreenRenderer {
public:
    bool Render(const RenderList& list, const RenderSettings& lighting, Texture& out) override;
};

} // namespace eng
