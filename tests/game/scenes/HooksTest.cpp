// The automation driver's hooks over the real game scene: the record as
// plain JSON, patches before and after the record exists, the run object,
// restart and notes.
#include "tests/game/scenes/SceneFixture.h"

#include "app/GameSceneHooks.h"

namespace scenetest {
namespace {

// The base fixture starts with a record in place; this one drops it and registers the scene
// itself, so a case begins before the boot and the hooks create the record. A case then calls Boot
// and BeforeFrame in that order, by hand, before it touches gm().
class Hooks : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        dl::DataPlayer::dataPlayer.reset();  // the hooks' boot makes it
        dl::RegisterGameScene(*scenes, {});
        hooks = std::make_unique<app::GameSceneHooks>(*world, *scenes);
    }
    void TearDown() override {
        // The hooks were built on *world and *scenes, so they go first, while the fixture still
        // has both.
        hooks.reset();
        SceneFixture::TearDown();
    }
    std::unique_ptr<app::GameSceneHooks> hooks;
};

TEST_F(Hooks, PatchesBeforeTheRecordAreAppliedWhenItIsMade) {
    std::string error;
    ASSERT_TRUE(hooks->MergeRecord({{"Dimonds", 500}, {"FirstStudy", true}, {"Level", 1}, {"needXp", 25}}, error)) << error;
    // The refusal has to name the bad key, and it must leave the earlier patch intact: Dimonds is
    // still 500 after the boot.
    EXPECT_FALSE(hooks->MergeRecord({{"Dimonds", "many"}}, error));
    EXPECT_NE(error.find("Dimonds"), std::string::npos) << error;
    // A patch has to be a JSON object, so even an empty array is refused.
    EXPECT_FALSE(hooks->MergeRecord(nlohmann::json::array(), error));
    EXPECT_EQ(hooks->RecordJson(), nlohmann::json::object()) << "no record before the boot";

    hooks->Boot();
    hooks->BeforeFrame();  // the game scene starts with the patched record
    ASSERT_NE(dl::GameMeneger::gm, nullptr);
    const nlohmann::json rec = hooks->RecordJson();
    EXPECT_EQ(rec["Dimonds"], 500);
    EXPECT_EQ(rec["FirstStudy"], true);
    EXPECT_FALSE(gm().StudyObject->activeSelf()) << "a record with the tutorial done opens the lobby";
}

TEST_F(Hooks, LiveRecordRunStateRestartAndNotes) {
    hooks->Boot();
    hooks->BeforeFrame();
    world->Advance(5.0);
    std::string error;
    ASSERT_TRUE(hooks->MergeRecord({{"Dimonds", 1234}}, error)) << error;
    // Compared with "0" and not "1234", so the check doesn't depend on how the header formats
    // numbers.
    EXPECT_NE(gm().header->DimondsText->text, "0") << "the header shows the patched value at once";
    EXPECT_FALSE(hooks->MergeRecord({{"Energy", 1.5}}, error)) << "a fraction in a counter is refused";
    EXPECT_EQ(hooks->RecordJson()["Dimonds"], 1234) << "and the record stays as it was";

    // Mostly the presence of the keys is checked, so renaming one in the run object fails here.
    // Only MainMenu has a known value, since no run has started.
    const nlohmann::json run = hooks->RunJson();
    for (const char* key : {"distance", "SpeedJobects", "currentTransform", "HealthDragon", "DamageDragon",
                            "ShildDragon", "floatSupers", "DiamondCollected", "spawnobjects", "MainMenu", "isDead",
                            "Lives", "timeScale", "Impossible", "Rocket", "X2Score", "Rage", "Invisible", "Magnite",
                            "enemies", "spawnedObjects", "floatPowerUp"})
        EXPECT_TRUE(run.contains(key)) << key;
    EXPECT_EQ(run["MainMenu"], true);

    gm().NoteText("hello");
    world->Advance(0.1);
    EXPECT_EQ(hooks->TakeNotes(), std::vector<std::string>{"hello"});
    // Taking the notes empties the list, so each note is handed out once.
    EXPECT_TRUE(hooks->TakeNotes().empty());

    // Kept only to compare addresses; don't dereference it after the restart.
    dl::GameMeneger* before = dl::GameMeneger::gm;
    hooks->Restart();
    world->Advance(0.1);
    EXPECT_NE(dl::GameMeneger::gm, nullptr);
    EXPECT_NE(dl::GameMeneger::gm, before) << "a new scene";
    EXPECT_EQ(hooks->RecordJson()["Dimonds"], 1234) << "with the live record";
    EXPECT_EQ(hooks->SwipeAreaName(), "TouchArea");
}

} // namespace
} // namespace scenetest
