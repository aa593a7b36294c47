// The render model's data: materials, quality presets, render scale, fog,
// the full-screen pass hook.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/services/Services.h"

namespace {
using eng::Color;
using eng::Material;

// Identity and content are tracked apart: a copy-constructed mesh gets its own id, while
// assignment keeps the target's id and raises its version. Anything cached by id would otherwise
// mix up two meshes or miss new content.
TEST(Mesh, CopiesAreNewMeshesAndEditsBumpTheVersion) {
    eng::Mesh a;
    a.AddVertex({0, 0, 0}, {0, 1, 0}, Color::white);
    eng::Mesh b = a;
    EXPECT_NE(a.id(), b.id());
    const auto v = b.version();
    b = a;  // assignment keeps the id but is a change the GL cache must see
    EXPECT_GT(b.version(), v);
    b.indices = {0, 0, 1};
    EXPECT_FALSE(b.IsValid());  // index 1 is out of range
}

TEST(Material, PropertiesByNameAndIdAreTheSame) {
    Material m("Fog", "Vesk/AtmosphericFog");
    // A name maps to the same id each time and the id maps back to the name, so a value set
    // through one can be read through the other.
    const int id = eng::Shader::PropertyToID("_FogDensity");
    EXPECT_EQ(id, eng::Shader::PropertyToID("_FogDensity"));
    EXPECT_EQ(eng::Shader::PropertyName(id), "_FogDensity");
    m.SetFloat(id, 0.01f);
    EXPECT_FLOAT_EQ(m.GetFloat("_FogDensity"), 0.01f);
    m.SetInt("_UseHeightFog", 1);
    EXPECT_EQ(m.GetInt("_UseHeightFog"), 1);
    // Asking for the wrong type or a missing name gives the fallback.
    EXPECT_FLOAT_EQ(m.GetFloat("_UseHeightFog", -1.0f), -1.0f);
    EXPECT_EQ(m.GetColor("_Nothing", Color::red), Color::red);
    EXPECT_FALSE(m.HasProperty("_Nothing"));
    m.SetTexture("_Noise", "noise");
    EXPECT_EQ(m.GetTexture("_Noise"), "noise");
}

TEST(Material, LerpBlendsColoursFloatsAndVectorsOnly) {
    Material night, day, sky;
    night.color = Color::black;
    day.color = Color::white;
    night.SetColor("_SkyColorTop", Color::black);
    day.SetColor("_SkyColorTop", Color::blue);
    night.SetFloat("_Exposure", 0.0f);
    day.SetFloat("_Exposure", 2.0f);
    night.SetInt("_Stars", 1);
    day.SetInt("_Stars", 0);
    day.SetFloat("_OnlyInDay", 5.0f);
    // The target starts with its own integer, different from both sources, so a blend or a copy
    // from either would show.
    sky.SetInt("_Stars", 7);

    sky.Lerp(night, day, 0.25f);
    // At t 0.25 a channel going from 0 to 1 gives 0.25, and the exposure going from 0 to 2 gives
    // 0.5.
    EXPECT_FLOAT_EQ(sky.color.r, 0.25f);
    EXPECT_FLOAT_EQ(sky.GetColor("_SkyColorTop").b, 0.25f);
    EXPECT_FLOAT_EQ(sky.GetFloat("_Exposure"), 0.5f);
    EXPECT_EQ(sky.GetInt("_Stars"), 7);          // integers are not blended
    EXPECT_FALSE(sky.HasProperty("_OnlyInDay"));  // only in one of the two

    // Here t 5 acts as 1, so the exposure reaches the day value of 2. Since sky is both source and
    // target, writing the result must not spoil values still to be read.
    sky.Lerp(sky, day, 5.0f);  // t clamps, and the target may be a source
    EXPECT_FLOAT_EQ(sky.GetFloat("_Exposure"), 2.0f);
}

TEST(QualitySettings, PresetsByIndexAndOutOfRangeChangesNothing) {
    eng::QualitySettings q;
    ASSERT_EQ(q.names(), (std::vector<std::string>{"High", "Medium", "Low"}));
    EXPECT_TRUE(q.current().shadows);
    EXPECT_TRUE(q.SetQualityLevel(1));
    EXPECT_EQ(q.GetQualityLevel(), 1);
    EXPECT_FALSE(q.current().shadows);
    // With three presets the valid levels are 0 to 2. A refused call returns false and leaves the
    // level at 1.
    EXPECT_FALSE(q.SetQualityLevel(3));
    EXPECT_FALSE(q.SetQualityLevel(-1));
    EXPECT_EQ(q.GetQualityLevel(), 1);

    q.presets[0].vSyncCount = 1;  // a preset brings its vsync along
    q.SetQualityLevel(0);
    EXPECT_EQ(q.vSyncCount, 1);
}

TEST(Graphics, RenderScaleIsTheGamesScaleTimesThePresets) {
    eng::Graphics g;
    // Each row holds the game's scale, the preset index and the expected target for a 540 x 960
    // window. For example, 0.9 with preset 0 gives 486 x 864, and preset 2 at scale 1 gives 405 x
    // 720, a factor of 0.75.
    struct Case {
        float scale;
        int preset;
        int width, height;
    } cases[] = {
        {1.0f, 0, 540, 960},
        {0.5f, 1, 270, 480},   // graphics "Medium"
        {0.9f, 0, 486, 864},   // graphics "High"
        {1.0f, 2, 405, 720},   // the "Low" preset scales down by itself
        {0.0f, 0, 54, 96},     // clamped to 0.1, never an empty target
        {9.0f, 0, 1080, 1920}, // clamped to 2
    };
    for (const Case& c : cases) {
        g.pipeline.renderScale = c.scale;
        g.quality.SetQualityLevel(c.preset);
        int w = 0, h = 0;
        g.TargetSize(540, 960, w, h);
        EXPECT_EQ(w, c.width) << c.scale << " preset " << c.preset;
        EXPECT_EQ(h, c.height) << c.scale << " preset " << c.preset;
    }
    int w = 0, h = 0;
    // An empty window, such as a minimised one, still gets a 1 x 1 target.
    g.TargetSize(0, 0, w, h);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
}

TEST(RenderSettings, FogFactorPerMode) {
    // The factor is the share of the object's own colour that is left: 1 means no fog, 0 means
    // fully fogged.
    eng::RenderSettings rs;
    EXPECT_FLOAT_EQ(rs.FogFactor(1000.0f), 1.0f);  // fog off
    rs.fog = true;
    rs.fogStartDistance = 10;
    rs.fogEndDistance = 30;
    EXPECT_FLOAT_EQ(rs.FogFactor(5), 1.0f);
    // Linear mode gives (30 - 20) / (30 - 10) = 0.5; outside the start and end distances it clamps
    // to 1 or 0.
    EXPECT_FLOAT_EQ(rs.FogFactor(20), 0.5f);
    EXPECT_FLOAT_EQ(rs.FogFactor(40), 0.0f);
    rs.fogMode = eng::FogMode::Exponential;
    rs.fogDensity = 0.1f;
    // Density 0.1 at distance 10 gives exp(-1). Squared mode squares the product first: 0.1 x 20 =
    // 2, hence exp(-4).
    EXPECT_NEAR(rs.FogFactor(10), std::exp(-1.0f), 1e-6f);
    rs.fogMode = eng::FogMode::ExponentialSquared;
    EXPECT_NEAR(rs.FogFactor(20), std::exp(-4.0f), 1e-6f);
}

// The shaders' one formula must give what FogFactor gives, in every mode.
TEST(RenderSettings, FogCoefficientsReproduceTheFogFactor) {
    // One formula without branches covers all modes: x and y make the linear ramp, z the
    // exponential term and w the squared one. For linear fog from 10 to 30, k = (1.5, 0.05, 0, 0)
    // gives 1.5 - 0.05 x 20 = 0.5 at distance 20. As exp2 works in base 2, a density must be
    // divided by ln 2 before it goes into z or w.
    auto shaderFog = [](const eng::Vec4& k, float d) {
        return std::clamp(k.x - k.y * d, 0.0f, 1.0f) * std::exp2(-(k.z + k.w * d) * d);
    };
    struct Case {
        bool on;
        eng::FogMode mode;
    };
    // The first case has fog off but a mode and density set, so the coefficients must ignore both
    // and give 1 at each distance.
    for (const Case c : {Case{false, eng::FogMode::Exponential}, Case{true, eng::FogMode::Linear},
                         Case{true, eng::FogMode::Exponential}, Case{true, eng::FogMode::ExponentialSquared}}) {
        eng::RenderSettings rs;
        rs.fog = c.on;
        rs.fogMode = c.mode;
        rs.fogStartDistance = 10;
        rs.fogEndDistance = 30;
        rs.fogDensity = 0.05f;
        // Covers the camera itself, points before, at and between the linear limits, and points
        // well past the end, where the clamp has to hold.
        for (float d : {0.0f, 5.0f, 10.0f, 20.0f, 29.0f, 45.0f, 400.0f})
            EXPECT_NEAR(shaderFog(rs.FogCoefficients(), d), rs.FogFactor(d), 1e-5f)
                << "mode " << static_cast<int>(c.mode) << (c.on ? "" : " (off)") << " at " << d;
    }
}

TEST(RenderSettings, SkyboxMaterialOverridesTheGradient) {
    eng::RenderSettings rs;
    const Color top = rs.SkyTop();
    rs.skybox = std::make_shared<Material>("Sky", "Sky");
    EXPECT_EQ(rs.SkyTop(), top);  // no property: the settings' own colour
    rs.skybox->SetColor("_SkyColorTop", Color::magenta);
    EXPECT_EQ(rs.SkyTop(), Color::magenta);
}

// A pass context that records what would be drawn.
struct RecordingContext : eng::PassContext {
    std::vector<std::string> blits;
    void Blit(const Material& m) override { blits.push_back(m.name); }
};

// Logs its name before drawing, so a pass without a material still shows up in the run order. log
// is neither owned nor checked, so it must be set before Execute; material may stay null.
struct TestPass : eng::FullScreenPass {
    std::vector<std::string>* log = nullptr;
    eng::MaterialPtr material;
    void Execute(eng::PassContext& ctx) override {
        log->push_back(name);
        if (material) ctx.Blit(*material);
    }
};

// Queues plain pointers to passes it does not own, so these must outlive both the feature's use
// and the lists collected from it.
struct TestFeature : eng::RenderFeature {
    std::vector<TestPass*> passes;
    int created = 0;
    void Create() override { ++created; }
    void AddRenderPasses(eng::PassQueue& q, const eng::CameraData&) override {
        for (TestPass* p : passes) q.EnqueuePass(p);
    }
};

TEST(RenderPipeline, PassesRunAtTheirEventInQueueOrder) {
    std::vector<std::string> log;
    TestPass late, early, alsoLate;
    late.name = "late";
    alsoLate.name = "alsoLate";
    early.name = "early";
    early.renderPassEvent = eng::RenderPassEvent::AfterRenderingOpaques;
    for (TestPass* p : {&late, &early, &alsoLate}) p->log = &log;
    late.material = std::make_shared<Material>("fog");

    auto feature = std::make_shared<TestFeature>();
    // The early pass sits in the middle of the queue. Sorting by event must bring it to the front
    // and still keep "late" ahead of "alsoLate", which share the default event.
    feature->passes = {&late, &early, &alsoLate};
    eng::RenderPipeline pipeline;
    pipeline.AddFeature(feature);
    EXPECT_EQ(feature->created, 1);

    auto passes = pipeline.CollectPasses({});
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_EQ(passes[0], &early);

    RecordingContext ctx;
    // Runs only the passes of the given event, so "early" is missing from the log although it is
    // in the list.
    eng::RenderPipeline::ExecutePasses(passes, eng::RenderPassEvent::AfterRenderingTransparents, ctx);
    EXPECT_EQ(log, (std::vector<std::string>{"late", "alsoLate"}));
    EXPECT_EQ(ctx.blits, (std::vector<std::string>{"fog"}));  // a pass without material draws nothing

    // An inactive feature stays registered but adds no passes; removing it is a separate step,
    // done by pointer.
    feature->isActive = false;
    EXPECT_TRUE(pipeline.CollectPasses({}).empty());
    pipeline.RemoveFeature(feature.get());
    EXPECT_TRUE(pipeline.features().empty());
}

TEST(ShaderLibrary, BuiltinsAreKnownAndCustomShadersCanComeAndGo) {
    eng::ShaderLibrary lib;
    ASSERT_NE(lib.Find("Lit"), nullptr);
    EXPECT_TRUE(lib.Find("Lit")->builtin);
    EXPECT_EQ(lib.Find("Vesk/AtmosphericFog"), nullptr);
    // The version rises when a shader is registered, so a holder of earlier results can tell that
    // they may be out of date.
    const unsigned v = lib.version();
    lib.Register({"Vesk/AtmosphericFog", "void main(){}"});
    ASSERT_NE(lib.Find("Vesk/AtmosphericFog"), nullptr);
    EXPECT_GT(lib.version(), v);
    lib.Remove("Vesk/AtmosphericFog");
    EXPECT_EQ(lib.Find("Vesk/AtmosphericFog"), nullptr);
}

TEST(Graphics, ResetRestoresDefaults) {
    // This is the shared process-wide object, so Reset is both what is tested and what keeps these
    // changes from later tests.
    eng::Graphics& g = eng::Services::graphics();
    g.pipeline.renderScale = 0.5f;
    g.quality.SetQualityLevel(2);
    g.shaders.Register({"X", "void main(){}"});
    g.Reset();
    EXPECT_FLOAT_EQ(g.pipeline.renderScale, 1.0f);
    EXPECT_EQ(g.quality.GetQualityLevel(), 0);
    EXPECT_EQ(g.shaders.Find("X"), nullptr);
}

} // namespace

TEST(Texture, FillWritesEveryPixelAsSetPixelWould) {
    const eng::Color colour{0.2f, 0.5f, 1.7f, -0.3f};  // out of range: clamped like SetPixel
    // A single pixel written by SetPixel supplies the four expected bytes, and byte i of the
    // filled texture is compared with byte i % 4 of it. The 0 x 4 case must give an empty buffer
    // that Fill leaves alone.
    eng::Texture one("one", 1, 1);
    one.SetPixel(0, 0, colour);
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{3, 5}, std::pair{7, 2}, std::pair{0, 4}}) {
        eng::Texture t("t", w, h);
        t.Fill(colour);
        ASSERT_EQ(t.pixels().size(), std::size_t(w * h * 4));
        for (std::size_t i = 0; i < t.pixels().size(); ++i)
            ASSERT_EQ(t.pixels()[i], one.pixels()[i % 4]) << w << "x" << h << ", byte " << i;
    }
}

// Both textures count into the same runs variable, so it must read 1 after the first is painted
// and 2 after the second.
TEST(Texture, APainterRunsOnceWhenThePixelsAreFirstWanted) {
    int runs = 0;
    auto t = std::make_shared<eng::Texture>("late", 2, 2);
    t->PaintOnFirstUse([&runs](eng::Texture& self) {
        ++runs;
        // Fill is itself a write to the texture being painted, so it must not start the painter
        // again; otherwise the count would go past 1.
        self.Fill(eng::Color::red);
    });
    eng::TextureLibrary library;
    library.Set(t);
    EXPECT_EQ(runs, 0);  // registered and looked up: still unpainted
    const eng::Texture& shown = *library.Find("late");
    EXPECT_EQ(shown.width(), 2);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(shown.GetPixel(1, 1), eng::Color::red);  // a read through a const reference paints
    EXPECT_EQ(runs, 1);

    // A write first: the painting comes first and the write lands over it.
    eng::Texture written("written", 2, 1);
    written.PaintOnFirstUse([&runs](eng::Texture& self) {
        ++runs;
        self.Fill(eng::Color::red);
    });
    written.SetPixel(0, 0, eng::Color::blue);
    EXPECT_EQ(written.GetPixel(0, 0), eng::Color::blue);
    EXPECT_EQ(written.GetPixel(1, 0), eng::Color::red);
    EXPECT_EQ(runs, 2);
    (void)written.pixels();
    EXPECT_EQ(runs, 2);
}
