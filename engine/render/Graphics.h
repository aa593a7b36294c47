#pragma once
// Graphics — everything the renderer draws with besides the scene objects.
//
//   eng::Graphics& g = eng::Services::graphics();   // engine/services/Services.h
//   g.pipeline.renderScale = 0.9f;          // settings: graphics "High"
//   g.quality.SetQualityLevel(0);
//   g.renderSettings.fogColor = sunColor;   // day-night cycle
//   g.shaders.Register({"Vesk/AtmosphericFog", glsl});
//   g.textures.Set(texture);
//
// One instance per process, like the engine settings it stands for (render
// settings, quality, pipeline asset, shaders and textures survive scene
// loads): the registry's graphics slot, whose null service is a Graphics of
// its own, so nothing needs to install one; tests start clean with
// Services::graphics().Reset().
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace eng {

class Graphics {
public:
    RenderSettings renderSettings;
    QualitySettings quality;
    RenderPipeline pipeline;
    ShaderLibrary shaders;
    TextureLibrary textures;

    // pipeline.renderScale (clamped to [0.1, 2]) × the current preset's scale.
    float EffectiveRenderScale() const;
    // The off-screen target size for a window of width × height (at least 1×1).
    void TargetSize(int windowWidth, int windowHeight, int& width, int& height) const;

    void Reset();
};

} // namespace eng
