#pragma once
// A game scene on a headless world at the manual clock, with a real save
// store in a temporary folder and a live record the test prepares before
// entering the scene.
//
//   record().FirstStudy = true;        // before Enter(): what the boot would have read
//   Enter();                           // builds and wakes the scene (start-up runs)
//   Open();                            // the opening sequence's few seconds
//   Tap("StartGame");  Advance(3);
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Graphics.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "game/screens/Screens.h"
#include "engine/ui/RectTransform.h"
#include "engine/services/Services.h"
#include "game/bot/AutoPilot.h"
#include "game/record/DataPlayer.h"
#include "game/director/GameMeneger.h"
#include "game/director/GameStart.h"
#include "game/persistence/SaveLib.h"
#include "game/progression/CardTemplatesFile.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/NoteLog.h"
#include "tests/engine/prefs/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <optional>

namespace scenetest {

// How many seeds a soak flies: all of them in the release build; in the
// sanitizer build, which flies several times slower and is there for memory
// faults rather than for the rare seed, a fifth of them (at least two).
constexpr int SoakSeeds(int all) {
#if defined(__SANITIZE_ADDRESS__)
    return std::max(all / 5, 2);
#else
    return all;
#endif
}

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Services::graphics().Reset();
        dl::SaveLib::Configure(dl::SaveSettings{});
        dl::SaveLib::KEY_VALUE_JSON.clear();
        dl::SaveLib::Seed(11);
        prefs = std::make_unique<eng::Prefs>(dir.path());
        installedPrefs.emplace(eng::ServiceSlots{.prefs = prefs.get()});
        dl::DataPlayer::dataPlayer = std::make_unique<dl::DataPlayer>();
        dl::DataPlayer::dataPlayer->Language = 1;  // English texts
        dl::AutoPilot::runsReported = 0;
        world = std::make_unique<eng::World>();
        scenes = std::make_unique<eng::SceneManager>(*world);
    }
    void TearDown() override {
        scenes.reset();
        world.reset();
        installedPrefs.reset();
        dl::DataPlayer::dataPlayer.reset();
    }

    // A new world on `seed` with a fresh record, for one case of a loop over seeds.
    void Reseed(std::uint64_t seed) {
        scenes.reset();
        world.reset();
        eng::WorldOptions options;
        options.seed = seed;
        world = std::make_unique<eng::World>(options);
        scenes = std::make_unique<eng::SceneManager>(*world);
        dl::DataPlayer::dataPlayer = std::make_unique<dl::DataPlayer>();
        dl::DataPlayer::dataPlayer->Language = 1;
    }

    dl::DataPlayer& record() { return *dl::DataPlayer::dataPlayer; }
    dl::GameMeneger& gm() { return *dl::GameMeneger::gm; }

    void Enter(dl::GameSceneOptions options = {}) {
        dl::RegisterGameScene(*scenes, options);
        ASSERT_TRUE(scenes->LoadScene(dl::kGameSceneIndex));
        ASSERT_NE(dl::GameMeneger::gm, nullptr);
    }
    // The opening sequence: location warm-up, frame-rate test, cover fade.
    void Open(double frameDt = 1.0 / 60.0) {
        Advance(5.0, frameDt);
        auto* start = world->FindObjectOfType<dl::GameStart>();
        ASSERT_TRUE(start && start->opened) << "the opening sequence has not finished";
    }
    void Advance(double seconds, double frameDt = 1.0 / 60.0) { world->Advance(seconds, frameDt); }

    // A returning player as the boot would read it: the collection the
    // scene made on an earlier start, the first dragon owned, the tutorial done.
    void MakeReturningPlayer(int energy) {
        dl::DataPlayer& rec = record();
        rec.cards = dl::DataPlayer::FromCardMassive(dl::DragonTemplates::Load().cards);
        rec.cards[0].count = 1;
        rec.FirstStudy = true;
        rec.Level = 1;
        rec.needXp = 25;  // no level-up due at the start
        rec.Energy = energy;
        rec.EnergyMax = 32;
        rec.ftime = dl::GameMeneger::timeEnergy;  // no energy point due during the test
        rec.timeDayReward = 86400.0;  // no daily reward due: its panel would open over the lobby
        rec.MusicF = 0.4f;
        rec.SFXF = 0.6f;
        rec.GraphicsLevel = 1;
    }

    bool Visible(const std::string& name) {
        eng::EventSystem* es = eng::EventSystem::current();
        if (!es) return false;
        for (eng::GameObject* o : es->FindAll(name))
            if (eng::EventSystem::IsVisible(o)) return true;
        return false;
    }
    void Tap(const std::string& name) {
        std::string why;
        ASSERT_TRUE(eng::EventSystem::current()->TapByName(name, &why)) << name << ": " << why;
    }
    // One drag over the in-run touch area (y up).
    void Swipe(float dx, float dy) {
        eng::EventSystem* es = eng::EventSystem::current();
        eng::GameObject* area = world->Find("TouchArea");
        ASSERT_NE(area, nullptr);
        const eng::Vec2 centre = static_cast<eng::RectTransform*>(area->transform())->worldRect().center();
        es->Swipe(centre, {dx, dy});
    }
    std::vector<std::string> Notes() {
        dl::NoteLog* log = dl::NoteLog::current();
        return log ? log->Take() : std::vector<std::string>{};
    }

    testutil::TempDir dir{"dl-scene"};
    std::unique_ptr<eng::Prefs> prefs;
    std::optional<eng::ServiceScope> installedPrefs;  // prefs, in the registry
    std::unique_ptr<eng::World> world;
    std::unique_ptr<eng::SceneManager> scenes;
};

} // namespace scenetest
