#pragma once
// AtmosphericFog — the full-screen fog pass of the rendering pipeline:
// distance fog, optional height fog, how much of it covers the sky, and a
// glow toward the sun where the view looks into the light.
//
//   eng::Graphics& g = eng::Services::graphics();
//   dl::RegisterAtmosphericFogShader(g.shaders);             // the "Vesk/AtmosphericFog" shader
//   auto fog = std::make_shared<dl::AtmosphericFogRenderFeature>();
//   fog->settings = dl::EnvironmentTuning::Load().fog;       // or keep the defaults below
//   g.pipeline.AddFeature(fog);                              // Create(): makes the pass
//   (the pass keeps these settings; the hour colours the scene fog, TimeCycle)
//
// The feature's one pass, CustomRenderPass, runs after transparent objects.
// Each frame it takes the camera's colour target as `source`, and when it
// has a material (the shader was registered) and settings it sets every
// property of Settings under its shader name (table below) plus
// "_InverseView" (camera-to-world) and "_SunDirection", then blits the
// material over the target (the shader is an overlay: the renderer needs no
// `tempTexture` for it, which stays described for custom ones). Without the
// shader the pass does nothing (it looks again each frame, so registering
// the shader later turns it on).
//
//   Settings field        default                    shader property
//   color                 (191, 227, 255)/255, 1     "_Color"
//   sunColor              (0.877, 0.810, 0.691, 1)   "_SunColor"
//   fogDensity            0.01                       "_FogDensity"
//   fogDensityPower       1                          "_FogDensityPower"
//   skyAlpha              1                          "_SkyAlpha"
//   useHeightFog          false                      "_UseHeightFog" (an integer)
//   fogHeightStart        0                          "_FogHeightStart"
//   fogHeightEnd          30                         "_FogHeightEnd"
//   fogHeightPower        0.5                        "_FogHeightPower"
//   extraFogHeightEnd     0                          "_ExtraFogHeightEnd"
//   extraFogHeightPower   0.5                        "_ExtraFogHeightPower"
//   directionalIntesity   1                          "_DirectionalIntesity"
//   directionalPower      1                          "_DirectionalPower"
//
// The shader is an overlay (Shader.h): it gives the fog's colour and amount,
// and the renderer lays them over the picture. It also registers the fog as
// a function of the point (ShaderSource::overlayAtPoint), which the GL
// renderer folds into its draws of the scene instead of drawing the pass
// over the screen: each pixel then takes the fog at its own distance, with
// no depth target to read (a transparent object at its own depth, not at
// that of the surface behind it). Its formula (its GLSL is
// AtmosphericFogShaderSource()):
//   distance fog  f = (1 − exp(−d × fogDensity)) ^ fogDensityPower, d the view distance;
//   sky           f = skyAlpha (fading upward when height fog is on);
//   height fog    f × h, h = (1 − clamp((y − start) / (end − start))) ^ fogHeightPower,
//                 plus a ground layer up to extraFogHeightEnd with extraFogHeightPower;
//   sun glow      fog colour = mix(color, sunColor, directionalIntesity × max(0, view·toSun) ^ directionalPower);
//   result        mix(scene, fog colour, f).
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Shader.h"

namespace dl {

inline constexpr const char* kAtmosphericFogShader = "Vesk/AtmosphericFog";

// GLSL 330 fragment stage of "Vesk/AtmosphericFog" (the engine's full-screen
// contract; registered as an overlay).
const char* AtmosphericFogShaderSource();
void RegisterAtmosphericFogShader(eng::ShaderLibrary& library);

class AtmosphericFogRenderFeature : public eng::RenderFeature {
public:
    struct Settings {
        eng::Color color{191.0f / 255.0f, 227.0f / 255.0f, 1.0f, 1.0f};
        eng::Color sunColor{0.8773585f, 0.8098478f, 0.6911268f, 1.0f};
        float fogDensity = 0.01f;
        float fogDensityPower = 1.0f;
        float skyAlpha = 1.0f;
        bool useHeightFog = false;
        float fogHeightStart = 0.0f;
        float fogHeightEnd = 30.0f;
        float fogHeightPower = 0.5f;
        float extraFogHeightEnd = 0.0f;
        float extraFogHeightPower = 0.5f;
        float directionalIntesity = 1.0f;
        float directionalPower = 1.0f;
    };

    class CustomRenderPass : public eng::FullScreenPass {
    public:
        CustomRenderPass();
        eng::MaterialPtr material;              // from "Vesk/AtmosphericFog"; null without it
        const Settings* settings = nullptr;     // the feature's, set when the pass is queued
        eng::RenderTargetDesc source;           // the camera's colour target
        eng::RenderTargetDesc tempTexture;      // the temporary the blit draws into
        eng::Vec3 sunDirection{0.3f, -0.8f, 0.5f};  // the way sunlight travels

        // Builds `material` if the shader is registered and it has none yet.
        void TryMakeMaterial();
        // Copies every Settings value (and the camera matrix) into the material.
        void SetProperties(const eng::CameraData& camera);
        void OnCameraSetup(const eng::RenderTargetDesc& target) override;
        void Execute(eng::PassContext& context) override;
        int executedBlits() const { return blits_; }

    private:
        int blits_ = 0;
    };

    Settings settings;

    void Create() override;
    void AddRenderPasses(eng::PassQueue& queue, const eng::CameraData& camera) override;
    CustomRenderPass& pass() { return *pass_; }

private:
    // Keeps the library's fog shader shaped for `settings`
    // (ShapedFogAtPoint), when the one registered is the fog's own.
    void KeepShaderShaped();

    std::unique_ptr<CustomRenderPass> pass_;
    Settings shapedFor_;
    unsigned shapedVersion_ = 0;  // the shader library's when shapedFor_ was last checked
};

// The fog's function of the point with the settings that shape it - the
// powers, the heights, height fog on or off - written in as constants: a
// power of 1 is no work, a half power a square root, a whole one a few
// products, and the switches leave no dead terms. The pass's material still
// gives every setting, and the colours, density, sky alpha, glow and sun
// stay uniforms. The pass registers this form in place of the one
// RegisterAtmosphericFogShader made (and again when the settings change).
std::string ShapedFogAtPoint(const AtmosphericFogRenderFeature::Settings& settings);

} // namespace dl
