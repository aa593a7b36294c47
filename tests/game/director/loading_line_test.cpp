/*
 * Runs the loading bar through a real scene change in a small world with two scenes. The boot
 * scene builds the bar, and the game scene is a coroutine that raises the load's progress over
 * four frames and notes what the bar shows at each one. Some tests drive the bar directly with
 * ProgressFill, others go through Scene::LoadLevel and let the world's clock run. The bar belongs
 * to the boot scene, so the reference to it becomes empty once the game scene takes over.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UIFactory.h"
#include "game/director/LoadingLine.h"
#include "game/director/Scene.h"

namespace {

constexpr float kBarWidth = 800.0f;

// A boot scene with one loading bar, and a game scene that takes several
// frames to build so the bar sees the load's progress rise.
class LoadingFixture : public ::testing::Test {
protected:
    // Loading scene 0 here already calls BuildBoot, which uses the world and startValue. Both are
    // declared before the scene manager and so are ready by then.
    LoadingFixture() : scenes(world) {
        scenes.Register(0, "Boot", [this](eng::World& w) { BuildBoot(w); });
        scenes.Register(1, "Game", [this](eng::World& w, eng::SceneLoad& load) -> eng::Routine {
            for (int chunk = 1; chunk <= 4; ++chunk) {
                w.CreateObject("Chunk" + std::to_string(chunk));
                load.progress = chunk / 4.0f;
                // Notes -1 if the bar is already gone, which would fail a test that expects it to
                // last through the load.
                shown.push_back(line ? line->progress : -1.0f);
                co_await eng::NextFrame();
            }
        });
        scenes.LoadScene(0);
    }

    void BuildBoot(eng::World& w) {
        eng::World::BuildScope scope(w);
        eng::GameObject* canvas = eng::CreateCanvas(w);
        eng::GameObject* bar = eng::CreateUIObject(w, "LoadingBar", canvas, {kBarWidth, 40});
        eng::Image* fill = eng::CreateImage(w, "Fill", bar, {kBarWidth, 40});
        eng::StretchToParent(fill->gameObject());
        eng::Text* percent = eng::CreateText(w, "Percent", bar, "");
        line = bar->AddComponent<dl::LoadingLine>();
        line->Fill = fill;
        line->canvasReference = bar->GetComponent<eng::RectTransform>();
        line->textProgress = percent;
        line->StartValue = startValue;
    }

    std::string Percent() const { return line->textProgress->text; }
    // 0 means a full bar and -800 an empty one. At 0.125 the edge is at -800 × (1 - 0.125) = -700.
    float FillRightEdge() const { return line->FillT->offsetMax().x; }

    float startValue = 0.0f;
    eng::World world;
    eng::SceneManager scenes;
    eng::Ref<dl::LoadingLine> line;
    std::vector<float> shown;
};

TEST_F(LoadingFixture, PercentagesRoundHalvesToEvenAndTheFillSlidesInFromTheLeft) {
    struct Case { float value; const char* text; float rightEdge; };
    // The bar never moves back, so the cases rise.
    for (Case c : {Case{0.0f, "0%", -kBarWidth}, Case{0.125f, "12%", -700.0f}, Case{0.375f, "38%", -500.0f},
                   Case{0.5f, "50%", -400.0f}, Case{0.625f, "62%", -300.0f}, Case{1.0f, "100%", 0.0f}}) {
        line->ProgressFill(c.value);
        EXPECT_EQ(Percent(), c.text) << c.value;
        EXPECT_FLOAT_EQ(FillRightEdge(), c.rightEdge) << c.value;
    }
}

TEST_F(LoadingFixture, TheBarNeverMovesBack) {
    line->ProgressFill(0.6f);
    line->ProgressFill(0.2f);
    EXPECT_FLOAT_EQ(line->progress, 0.6f);
    EXPECT_EQ(Percent(), "60%");
}

TEST_F(LoadingFixture, ABarPrimedToHalfWaitsForTheLoadToPassItThenTheGameSceneReplacesTheBoot) {
    // The value is read only while the boot scene is built, so it has to be set before that scene
    // is loaded again.
    startValue = 0.5f;
    scenes.LoadScene(0); // rebuild the boot with the primed bar
    ASSERT_TRUE(line);
    EXPECT_EQ(Percent(), "50%");

    dl::Scene::LoadLevel(1, 0.25f, line.get());
    // 0.1 seconds is less than the 0.25 passed to LoadLevel, so the boot scene must still be
    // active.
    world.Advance(0.1); // still inside the real-time delay
    EXPECT_EQ(scenes.activeSceneIndex(), 0);
    EXPECT_FLOAT_EQ(line->progress, 0.5f);

    world.Advance(2.0);
    EXPECT_EQ(scenes.activeSceneIndex(), 1);
    EXPECT_FALSE(line) << "the bar goes with the boot scene";
    ASSERT_FALSE(shown.empty());
    // The first chunk reports a progress of only 0.25, so this fails if the bar drops to the
    // load's own value.
    for (float v : shown) EXPECT_GE(v, 0.5f) << "the bar never showed less than its primed value";
    EXPECT_NE(world.Find("Chunk4"), nullptr);
}

TEST_F(LoadingFixture, WithoutABarNothingLoadsAndAnErrorIsLogged) {
    eng::Log::CaptureScope log;
    dl::Scene::LoadLevel(1, 0.0f, nullptr);
    world.Advance(1.0);
    EXPECT_EQ(scenes.activeSceneIndex(), 0);
    EXPECT_TRUE(log.Contains("no loading bar"));
}

} // namespace
