// The atmospheric fog feature: it registers one pass after the transparent
// objects, and the pass carries every setting to its shader's properties —
// or does nothing at all while the shader is missing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Graphics.h"
#include "engine/render/RenderPipeline.h"
#include "game/environment/AtmosphericFog.h"
#include "engine/services/Services.h"

namespace {
using Feature = dl::AtmosphericFogRenderFeature;

// A pass context that records what it was asked to draw.
class RecordingContext : public eng::PassContext {
public:
    int blits = 0;
    eng::Material last;
    void Blit(const eng::Material& m) override {
        ++blits;
        last = m;
    }
};

class AtmosphericFogTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Services::graphics().Reset(); }
    void TearDown() override { eng::Services::graphics().Reset(); }

    eng::CameraData Camera() const {
        eng::CameraData c;
        c.cameraToWorld = glm::translate(eng::Mat4(1.0f), eng::Vec3(1, 9, -22));
        c.targetWidth = 270;
        c.targetHeight = 480;
        return c;
    }
    // One frame as a host runs it: collect the passes, execute them at their event.
    int RunFrame(RecordingContext& ctx) {
        const auto passes = eng::Services::graphics().pipeline.CollectPasses(Camera());
        ctx.camera = Camera();
        ctx.target = {270, 480, true};
        for (auto e : {eng::RenderPassEvent::BeforeRenderingOpaques, eng::RenderPassEvent::AfterRenderingOpaques,
                       eng::RenderPassEvent::BeforeRenderingTransparents,
                       eng::RenderPassEvent::AfterRenderingTransparents, eng::RenderPassEvent::AfterRendering})
            eng::RenderPipeline::ExecutePasses(passes, e, ctx);
        return static_cast<int>(passes.size());
    }
};

TEST_F(AtmosphericFogTest, DefaultsAreTheTable) {
    const Feature::Settings s;
    EXPECT_EQ(s.color, (eng::Color{191 / 255.0f, 227 / 255.0f, 1.0f, 1.0f}));
    EXPECT_EQ(s.sunColor, (eng::Color{0.8773585f, 0.8098478f, 0.6911268f, 1.0f}));
    EXPECT_FLOAT_EQ(s.fogDensity, 0.01f);
    EXPECT_FLOAT_EQ(s.fogDensityPower, 1.0f);
    EXPECT_FLOAT_EQ(s.skyAlpha, 1.0f);
    EXPECT_FALSE(s.useHeightFog);
    EXPECT_FLOAT_EQ(s.fogHeightStart, 0.0f);
    EXPECT_FLOAT_EQ(s.fogHeightEnd, 30.0f);
    EXPECT_FLOAT_EQ(s.fogHeightPower, 0.5f);
    EXPECT_FLOAT_EQ(s.extraFogHeightEnd, 0.0f);
    EXPECT_FLOAT_EQ(s.extraFogHeightPower, 0.5f);
    EXPECT_FLOAT_EQ(s.directionalIntesity, 1.0f);
    EXPECT_FLOAT_EQ(s.directionalPower, 1.0f);
}

TEST_F(AtmosphericFogTest, PassCarriesEverySettingAndTheCameraMatrix) {
    dl::RegisterAtmosphericFogShader(eng::Services::graphics().shaders);
    auto fog = std::make_shared<Feature>();
    // Distinct values, so a property wired to the wrong field shows.
    Feature::Settings& s = fog->settings;
    s.color = {0.1f, 0.2f, 0.3f, 1.0f};
    s.sunColor = {0.9f, 0.8f, 0.7f, 1.0f};
    s.fogDensity = 0.02f;
    s.fogDensityPower = 1.5f;
    s.skyAlpha = 0.4f;
    s.useHeightFog = true;
    s.fogHeightStart = 1.0f;
    s.fogHeightEnd = 31.0f;
    s.fogHeightPower = 0.6f;
    s.extraFogHeightEnd = 5.0f;
    s.extraFogHeightPower = 0.7f;
    s.directionalIntesity = 0.8f;
    s.directionalPower = 6.0f;
    eng::Services::graphics().pipeline.AddFeature(fog);

    RecordingContext ctx;
    EXPECT_EQ(RunFrame(ctx), 1);
    EXPECT_EQ(fog->pass().renderPassEvent, eng::RenderPassEvent::AfterRenderingTransparents);
    ASSERT_EQ(ctx.blits, 1);
    const eng::Material& m = ctx.last;
    EXPECT_EQ(m.shader, dl::kAtmosphericFogShader);
    EXPECT_EQ(m.GetColor("_Color"), s.color);
    EXPECT_EQ(m.GetColor("_SunColor"), s.sunColor);
    const std::pair<const char*, float> floats[] = {
        {"_FogDensity", 0.02f},      {"_FogDensityPower", 1.5f},     {"_SkyAlpha", 0.4f},
        {"_FogHeightStart", 1.0f},   {"_FogHeightEnd", 31.0f},       {"_FogHeightPower", 0.6f},
        {"_ExtraFogHeightEnd", 5.0f}, {"_ExtraFogHeightPower", 0.7f}, {"_DirectionalIntesity", 0.8f},
        {"_DirectionalPower", 6.0f}};
    for (const auto& [name, value] : floats) {
        ASSERT_TRUE(m.HasProperty(name)) << name;
        EXPECT_FLOAT_EQ(m.GetFloat(name, -1.0f), value) << name;
    }
    // An integer, as the shader declares it.
    const eng::MaterialValue* h = m.Find(eng::Shader::PropertyToID("_UseHeightFog"));
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(std::holds_alternative<int>(*h));
    EXPECT_EQ(std::get<int>(*h), 1);
    EXPECT_EQ(m.GetMatrix("_InverseView"), Camera().cameraToWorld);
    EXPECT_TRUE(m.HasProperty("_SunDirection"));
    // The shader declares every property it is given.
    const std::string glsl = dl::AtmosphericFogShaderSource();
    for (const auto& [id, value] : m.properties()) {
        (void)value;
        const std::string name = eng::Shader::PropertyName(id);
        EXPECT_NE(glsl.find(" " + name + ";"), std::string::npos) << name << " is not a uniform of the shader";
    }

    // The pass reads the settings each frame: a change shows in the next one.
    s.useHeightFog = false;
    s.fogDensity = 0.005f;
    RunFrame(ctx);
    EXPECT_EQ(std::get<int>(*ctx.last.Find(eng::Shader::PropertyToID("_UseHeightFog"))), 0);
    EXPECT_FLOAT_EQ(ctx.last.GetFloat("_FogDensity"), 0.005f);
    // The temporary target is requested like the camera's.
    EXPECT_EQ(fog->pass().tempTexture.width, 270);
    EXPECT_EQ(fog->pass().tempTexture.height, 480);
    EXPECT_EQ(fog->pass().source.width, 270);
}

// The pass keeps the registered shader shaped for its settings: whole and
// half powers are written as products and square roots (the renderer tests
// compare the picture with the formula), other powers stay powers; a shader
// somebody else registered under the name is left alone.
TEST_F(AtmosphericFogTest, PassShapesTheShaderForItsSettings) {
    eng::ShaderLibrary& library = eng::Services::graphics().shaders;
    dl::RegisterAtmosphericFogShader(library);
    auto fog = std::make_shared<Feature>();
    // The game's own shape: whole and half powers only.
    Feature::Settings& s = fog->settings = {.fogDensityPower = 1.0f, .useHeightFog = true, .fogHeightPower = 0.5f,
                                            .extraFogHeightEnd = 6.0f, .extraFogHeightPower = 1.5f,
                                            .directionalPower = 6.0f};
    eng::Services::graphics().pipeline.AddFeature(fog);
    auto function = [&] {
        const std::string& atPoint = library.Find(dl::kAtmosphericFogShader)->overlayAtPoint;
        return atPoint.substr(atPoint.find("vec4 overlayAtPoint"));
    };
    auto transcendentals = [](const std::string& glsl) {
        return glsl.find("pow(") != std::string::npos || glsl.find("log2(") != std::string::npos ||
               glsl.find("exp2(") != std::string::npos;
    };

    RecordingContext ctx;
    RunFrame(ctx);
    const eng::ShaderSource* entry = library.Find(dl::kAtmosphericFogShader);
    EXPECT_EQ(entry->overlayAtPoint, dl::ShapedFogAtPoint(s));
    EXPECT_NE(entry->fragment.find(entry->overlayAtPoint), std::string::npos);  // the full-screen form too
    EXPECT_FALSE(transcendentals(function())) << function();
    // Every property the pass gives is still a uniform of it.
    for (const auto& [id, value] : ctx.last.properties()) {
        (void)value;
        const std::string name = eng::Shader::PropertyName(id);
        EXPECT_NE(entry->fragment.find(" " + name + ";"), std::string::npos) << name;
    }

    // A change of shape follows in the next frame; a power that is neither whole nor half stays a power.
    s.fogDensityPower = 1.4f;
    RunFrame(ctx);
    EXPECT_EQ(library.Find(dl::kAtmosphericFogShader)->overlayAtPoint, dl::ShapedFogAtPoint(s));
    EXPECT_NE(function().find("exp2(1.39999998 * log2(base))"), std::string::npos) << function();

    // Somebody else's shader under the name: kept as registered.
    library.Register({dl::kAtmosphericFogShader, dl::AtmosphericFogShaderSource(), false, true});
    s.directionalPower = 3.0f;
    RunFrame(ctx);
    EXPECT_TRUE(library.Find(dl::kAtmosphericFogShader)->overlayAtPoint.empty());
    EXPECT_EQ(ctx.blits, 3);
}

TEST_F(AtmosphericFogTest, WithoutTheShaderThePassDoesNothing) {
    auto fog = std::make_shared<Feature>();
    eng::Services::graphics().pipeline.AddFeature(fog);
    RecordingContext ctx;
    EXPECT_EQ(RunFrame(ctx), 1);  // queued, but empty-handed
    EXPECT_EQ(ctx.blits, 0);
    EXPECT_FALSE(fog->pass().material);
    EXPECT_FALSE(eng::Services::graphics().shaders.Find(dl::kAtmosphericFogShader));  // nor registers one

    // Registered later (the shader library is filled after the pipeline), it starts working.
    dl::RegisterAtmosphericFogShader(eng::Services::graphics().shaders);
    RunFrame(ctx);
    EXPECT_EQ(ctx.blits, 1);

    // An inactive feature adds no pass.
    fog->isActive = false;
    EXPECT_EQ(RunFrame(ctx), 0);
    EXPECT_EQ(ctx.blits, 1);
}

} // namespace
